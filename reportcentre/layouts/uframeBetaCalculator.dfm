object frameBetaCalculator: TframeBetaCalculator
  Width = 616
  Height = 540
  object rzPc: TPageControl
    Align = alClient
    object tsCompany: TTabSheet
      Caption = '单公司Beta'
      object lblSector: TLabel
        Left = 10
        Top = 14
        Width = 90
        Height = 16
        Caption = '股票代码'
      end
      object EdtCode: TRzButtonEdit
        Left = 110
        Top = 10
        Width = 120
        Height = 22
        Text = ''
      end
      object LabelStockName: TLabel
        Left = 240
        Top = 14
        Width = 120
        Height = 16
        Caption = ''
      end
      object lbCode: TLabel
        Left = 370
        Top = 14
        Width = 80
        Height = 16
        Caption = ''
        Visible = False
      end
      object lbIndex: TLabel
        Left = 460
        Top = 14
        Width = 80
        Height = 16
        Caption = ''
        Visible = False
      end
      object lblIndustoryCBIndex: TLabel
        Left = 10
        Top = 44
        Width = 90
        Height = 16
        Caption = '标的指数'
      end
      object cbbIndCBIndex: TComboBox
        Left = 110
        Top = 40
        Width = 150
        Height = 22
        Items.Strings = (
          '上证综合指数'
          '上证50指数'
          '上证180指数'
          '深证成份指数'
          '深证综合指数'
          '中证100'
          '沪深300'
          '更多指数...')
        ItemIndex = 0
      end
      object lblIndustryCycle: TLabel
        Left = 10
        Top = 74
        Width = 90
        Height = 16
        Caption = '计算周期'
      end
      object cbbIndCycle: TComboBox
        Left = 110
        Top = 70
        Width = 80
        Height = 22
        Items.Strings = (
          '日'
          '周'
          '月'
          '年')
        ItemIndex = 1
      end
      object lblIndDatetime: TLabel
        Left = 10
        Top = 104
        Width = 90
        Height = 16
        Caption = '时间范围'
      end
      object lblIndustrylFrom: TLabel
        Left = 110
        Top = 104
        Width = 16
        Height = 16
        Caption = '从'
      end
      object dtpIndustryF: TDateTimePicker
        Left = 130
        Top = 100
        Width = 110
        Height = 22
      end
      object lblIndustryTo: TLabel
        Left = 250
        Top = 104
        Width = 16
        Height = 16
        Caption = '至'
      end
      object dtpIndustryE: TDateTimePicker
        Left = 270
        Top = 100
        Width = 110
        Height = 22
      end
      object lblIndCBType: TLabel
        Left = 10
        Top = 134
        Width = 100
        Height = 16
        Caption = '收益率计算方法'
      end
      object cbbIndCalcType: TComboBox
        Left = 110
        Top = 130
        Width = 110
        Height = 22
        Items.Strings = (
          '普通收益率'
          '对数收益率')
        ItemIndex = 0
      end
      object lblRegular: TLabel
        Left = 10
        Top = 164
        Width = 110
        Height = 16
        Caption = '剔除财务杠杆(D/E)'
      end
      object cbbIndCBRegular: TComboBox
        Left = 130
        Top = 160
        Width = 110
        Height = 22
        Items.Strings = (
          '不作剔除'
          '按账面价值比'
          '按市场价值比'
          '用户自定义')
        ItemIndex = 0
      end
      object edtInsPercent: TRzNumericEdit
        Left = 250
        Top = 160
        Width = 60
        Height = 22
        Text = '0.00'
        Visible = False
      end
      object lblIndPercent: TLabel
        Left = 314
        Top = 164
        Width = 10
        Height = 16
        Caption = '%'
        Visible = False
      end
      object lblTotalSectors: TLabel
        Left = 400
        Top = 44
        Width = 100
        Height = 16
        Caption = ''
      end
      object lblTip: TLabel
        Left = 400
        Top = 74
        Width = 100
        Height = 16
        Caption = ''
      end
      object btnLoadData: TRzBitBtn
        Left = 400
        Top = 128
        Width = 90
        Height = 25
        Caption = '开始计算'
      end
      object btnLoadData1: TRzBitBtn
        Left = 400
        Top = 158
        Width = 90
        Height = 25
        Caption = '开始计算'
        Visible = False
      end
      object lbCompanyHint: TLabel
        Left = 10
        Top = 190
        Width = 420
        Height = 16
        Caption = ''
      end
      object grdResult: TZrURCF9Grid
        Left = 10
        Top = 212
        Width = 250
        Height = 200
        Columns = <
          item
            Caption = ''
            Width = 130
          end
          item
            Caption = ''
            Width = 96
          end>
      end
      object grdtmpGride: TZrURCF9Grid
        Left = 0
        Top = 0
        Width = 10
        Height = 10
        Visible = False
        Columns = <
          item
            Caption = '1'
            Width = 40
          end
          item
            Caption = '2'
            Width = 40
          end
          item
            Caption = '3'
            Width = 40
          end
          item
            Caption = '4'
            Width = 40
          end
          item
            Caption = '5'
            Width = 40
          end
          item
            Caption = '6'
            Width = 40
          end
          item
            Caption = '7'
            Width = 40
          end
          item
            Caption = '8'
            Width = 40
          end
          item
            Caption = '9'
            Width = 40
          end
          item
            Caption = '10'
            Width = 40
          end
          item
            Caption = '11'
            Width = 40
          end>
      end
      object chtResult: TZMChart
        Left = 270
        Top = 212
        Width = 330
        Height = 280
        object Beta: TLineSeries
          SeriesColor = 255
        end
      end
      object c5: TZrURCF9Grid
        Left = 0
        Top = 0
        Width = 10
        Height = 10
        Visible = False
        Columns = <
          item
            Caption = '1'
            Width = 60
          end
          item
            Caption = '2'
            Width = 80
          end
          item
            Caption = '3'
            Width = 80
            Format = '###,###,###,##0.0000'
          end
          item
            Caption = '4'
            Width = 80
            Format = '###,###,###,##0.0000'
          end
          item
            Caption = '5'
            Width = 80
            Format = '###,###,###,##0.0000'
          end>
      end
    end
    object tsIndustry: TTabSheet
      Caption = '行业Beta'
      object Label1: TLabel
        Left = 10
        Top = 14
        Width = 90
        Height = 16
        Caption = '板块名称'
      end
      object edtIndustryCode: TRzButtonEdit
        Left = 110
        Top = 10
        Width = 150
        Height = 22
        Text = ''
      end
      object LabelTotalSectors: TLabel
        Left = 270
        Top = 14
        Width = 140
        Height = 16
        Caption = ''
      end
      object lbSectorName: TLabel
        Left = 420
        Top = 14
        Width = 60
        Height = 16
        Caption = ''
        Visible = False
      end
      object lbIndustryIndex: TLabel
        Left = 490
        Top = 14
        Width = 80
        Height = 16
        Caption = ''
        Visible = False
      end
      object Label2: TLabel
        Left = 10
        Top = 44
        Width = 90
        Height = 16
        Caption = '标的指数'
      end
      object cbbIndIndustryCBIndex: TComboBox
        Left = 110
        Top = 40
        Width = 150
        Height = 22
        Items.Strings = (
          '上证综合指数'
          '上证50指数'
          '上证180指数'
          '深证成份指数'
          '深证综合指数'
          '中证100'
          '沪深300'
          '更多指数...')
        ItemIndex = 0
      end
      object Label3: TLabel
        Left = 10
        Top = 74
        Width = 90
        Height = 16
        Caption = '计算周期'
      end
      object cbbIndIndustryCycle: TComboBox
        Left = 110
        Top = 70
        Width = 80
        Height = 22
        Items.Strings = (
          '日'
          '周'
          '月'
          '年')
        ItemIndex = 1
      end
      object Label4: TLabel
        Left = 10
        Top = 104
        Width = 90
        Height = 16
        Caption = '时间范围'
      end
      object Label7: TLabel
        Left = 110
        Top = 104
        Width = 16
        Height = 16
        Caption = '从'
      end
      object dtpF: TDateTimePicker
        Left = 130
        Top = 100
        Width = 110
        Height = 22
      end
      object Label8: TLabel
        Left = 250
        Top = 104
        Width = 16
        Height = 16
        Caption = '至'
      end
      object dtpE: TDateTimePicker
        Left = 270
        Top = 100
        Width = 110
        Height = 22
      end
      object Label5: TLabel
        Left = 10
        Top = 134
        Width = 100
        Height = 16
        Caption = '收益率计算方法'
      end
      object cbbIndCalcIndustryType: TComboBox
        Left = 110
        Top = 130
        Width = 110
        Height = 22
        Items.Strings = (
          '普通收益率'
          '对数收益率')
        ItemIndex = 0
      end
      object Label6: TLabel
        Left = 10
        Top = 164
        Width = 110
        Height = 16
        Caption = '剔除财务杠杆(D/E)'
      end
      object cbbIndCBIndustryRegular: TComboBox
        Left = 130
        Top = 160
        Width = 110
        Height = 22
        Items.Strings = (
          '不作剔除'
          '按账面价值比'
          '按市场价值比'
          '用户自定义')
        ItemIndex = 0
      end
      object edtInsIndustryPercent: TRzNumericEdit
        Left = 250
        Top = 160
        Width = 60
        Height = 22
        Text = '0.00'
        Visible = False
      end
      object lbPercent: TLabel
        Left = 314
        Top = 164
        Width = 10
        Height = 16
        Caption = '%'
        Visible = False
      end
      object Label15: TLabel
        Left = 10
        Top = 194
        Width = 90
        Height = 16
        Caption = '加权方式'
      end
      object cbWeight: TComboBox
        Left = 110
        Top = 190
        Width = 110
        Height = 22
        Items.Strings = (
          '算术平均'
          '按总股本加权'
          '按总市值加权')
        ItemIndex = 0
      end
      object btnIndustryLoadData: TRzBitBtn
        Left = 400
        Top = 128
        Width = 90
        Height = 25
        Caption = '开始计算'
      end
      object btnIndustryLoadData1: TRzBitBtn
        Left = 400
        Top = 158
        Width = 90
        Height = 25
        Caption = '开始计算'
        Visible = False
      end
      object lbHint: TLabel
        Left = 10
        Top = 220
        Width = 420
        Height = 16
        Caption = ''
      end
      object c6: TZrURCF9Grid
        Left = 10
        Top = 242
        Width = 590
        Height = 160
        Columns = <
          item
            Caption = '序号'
            Width = 30
          end
          item
            Caption = '证券代码'
            Width = 70
          end
          item
            Caption = '证券简称'
            Width = 70
          end
          item
            Caption = '最新收盘价'
            Width = 70
            Format = '###,###,###,##0.00'
          end
          item
            Caption = '原始Beta'
            Width = 70
          end
          item
            Caption = 'Alpha'
            Width = 70
          end
          item
            Caption = 'R_Square'
            Width = 70
          end
          item
            Caption = '误差值标准差'
            Width = 70
          end
          item
            Caption = 'Beta标准差'
            Width = 70
          end
          item
            Caption = '调整Beta'
            Width = 70
          end
          item
            Caption = '观察值数量'
            Width = 70
          end
          item
            Caption = '截至日期总股本(万股)'
            Width = 70
          end
          item
            Caption = '截至日期流通股本(万股)'
            Width = 70
          end
          item
            Caption = '剔除杠杆Beta'
            Width = 70
          end
          item
            Caption = '剔除杠杆调整Beta'
            Width = 70
          end
          item
            Caption = '总市值'
            Width = 70
          end
          item
            Caption = '各加权平均值'
            Width = 70
          end>
      end
      object grdIndutryResult: TZrURCF9Grid
        Left = 10
        Top = 408
        Width = 250
        Height = 110
        Columns = <
          item
            Caption = ''
            Width = 150
          end
          item
            Caption = ''
            Width = 76
          end>
      end
    end
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="chtResult"/><c n="EdtCode"/><c n="btnIndustryLoadData"/><c n="btnLoadData"/><c n="lbCode"/><c n="lbIndex"/><c n="lblIndPercent"/><c n="cbbIndCBIndex"/><c n="cbbIndCycle"/><c n="cbbIndCalcType"/><c n="cbbIndCBRegular"/><c n="edtInsPercent"/><c n="dtpIndustryF"/><c n="dtpIndustryE"/><c n="grdResult"/><c n="grdtmpGride"/><c n="c5"/><c n="c10"/><c n="lbCompanyHint"/><c n="edtIndustryCode"/><c n="cbbIndIndustryCBIndex"/><c n="cbbIndIndustryCycle"/><c n="dtpF"/><c n="dtpE"/><c n="cbbIndCalcIndustryType"/><c n="cbbIndCBIndustryRegular"/><c n="cbWeight"/><c n="edtInsIndustryPercent"/><c n="grdIndutryResult"/><c n="c6"/><c n="lbSectorName"/><c n="lbIndustryIndex"/><c n="lbPercent"/><c n="lbHint"/></components><script><![CDATA['
      '{ The D/E choice: the user''s own percentage is asked for only when chosen;'
      '  any other choice sends 0.00. }'
      'procedure cbbIndCBRegularChange;'
      'var own: Boolean;'
      'begin'
      '  own := cbbIndCBRegular.ItemIndex = 3;'
      '  edtInsPercent.Visible := own;'
      '  lblIndPercent.Visible := own;'
      '  if not own then'
      '    edtInsPercent.Text := ''0.00'';'
      'end;'
      ''
      'procedure cbbIndCBIndustryRegularChange;'
      'var own: Boolean;'
      'begin'
      '  own := cbbIndCBIndustryRegular.ItemIndex = 3;'
      '  edtInsIndustryPercent.Visible := own;'
      '  lbPercent.Visible := own;'
      '  if not own then'
      '    edtInsIndustryPercent.Text := ''0.00'';'
      'end;'
      ''
      'begin'
      '  { The last twelve months up to yesterday, on both pages. }'
      '  dtpIndustryF.Date := IncMonth(Date, -12);'
      '  dtpF.Date := IncMonth(Date, -12);'
      '  dtpIndustryE.Date := IncDay(Date, -1);'
      '  dtpE.Date := IncDay(Date, -1);'
      '  cbbIndCBRegular.OnChange := ''cbbIndCBRegularChange'';'
      '  cbbIndCBIndustryRegular.OnChange := ''cbbIndCBIndustryRegularChange'';'
      'end.'
      ']]></script></root>')
  end
end
