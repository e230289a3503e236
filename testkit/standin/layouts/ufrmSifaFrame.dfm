object frmSifa: TfrmSifaFrame
  Width = 780
  Height = 500
  object lblSwetchFrom: TLabel
    Left = 8
    Top = 11
    Width = 100
    Height = 16
    Caption = '样本期起始'
  end
  object dtpSwetchF: TDateTimePicker
    Left = 110
    Top = 8
    Width = 100
    Height = 22
  end
  object lblSwetchEnd: TLabel
    Left = 8
    Top = 37
    Width = 100
    Height = 16
    Caption = '样本期截止'
  end
  object dtpSwetchE: TDateTimePicker
    Left = 110
    Top = 34
    Width = 100
    Height = 22
  end
  object lblValidateFrom: TLabel
    Left = 8
    Top = 63
    Width = 100
    Height = 16
    Caption = '验证期起始'
  end
  object dtpValidateF: TDateTimePicker
    Left = 110
    Top = 60
    Width = 100
    Height = 22
  end
  object lblValidateEnd: TLabel
    Left = 8
    Top = 89
    Width = 100
    Height = 16
    Caption = '验证期截止'
  end
  object dtpValidateE: TDateTimePicker
    Left = 110
    Top = 86
    Width = 100
    Height = 22
  end
  object lblIndexSelect: TLabel
    Left = 8
    Top = 115
    Width = 100
    Height = 16
    Caption = '标的指数'
  end
  object cbbIndexSelect: TComboBox
    Left = 110
    Top = 112
    Width = 120
    Height = 22
    Items.Strings = (
      '沪深300'
      '上证50')
    ItemIndex = 0
  end
  object lblfilter: TLabel
    Left = 8
    Top = 141
    Width = 100
    Height = 16
    Caption = '流动性过滤'
  end
  object edtFilterNumber: TEdit
    Left = 110
    Top = 138
    Width = 80
    Height = 22
    Text = '20'
  end
  object lblAssembledNumber: TLabel
    Left = 8
    Top = 167
    Width = 100
    Height = 16
    Caption = '组合股票数'
  end
  object edtAssembledNumber: TEdit
    Left = 110
    Top = 164
    Width = 80
    Height = 22
    Text = '30'
  end
  object lblGroupSize: TLabel
    Left = 8
    Top = 193
    Width = 100
    Height = 16
    Caption = '种群规模'
  end
  object edtGroupSize: TEdit
    Left = 110
    Top = 190
    Width = 80
    Height = 22
    Text = '50'
  end
  object lblCrossProbability: TLabel
    Left = 8
    Top = 219
    Width = 100
    Height = 16
    Caption = '交叉概率'
  end
  object edtCrossProbability: TEdit
    Left = 110
    Top = 216
    Width = 80
    Height = 22
    Text = '0.8'
  end
  object lblAberranceProbability: TLabel
    Left = 8
    Top = 245
    Width = 100
    Height = 16
    Caption = '变异概率'
  end
  object edtAberranceProbability: TEdit
    Left = 110
    Top = 242
    Width = 80
    Height = 22
    Text = '0.05'
  end
  object lblIterative: TLabel
    Left = 8
    Top = 271
    Width = 100
    Height = 16
    Caption = '迭代次数'
  end
  object edtIterative: TEdit
    Left = 110
    Top = 268
    Width = 80
    Height = 22
    Text = '100'
  end
  object cbbIndustry: TComboBox
    Left = 8
    Top = 294
    Width = 120
    Height = 22
    Items.Strings = (
      '证监会行业'
      '申万行业')
    ItemIndex = 0
  end
  object grdIndex: TZrURCF9Grid
    Left = 230
    Top = 8
    Width = 260
    Height = 200
    Command = 'report name=Misc.SIFA part=[index]'
    Columns = <
      item
        Caption = '代码'
        Width = 70
      end
      item
        Caption = '名称'
        Width = 70
      end
      item
        Caption = '权重(%)'
        Width = 70
      end>
  end
  object grdError: TZrURCF9Grid
    Left = 500
    Top = 8
    Width = 270
    Height = 200
    Command = 'report name=Misc.SIFA part=[error]'
    Columns = <
      item
        Caption = '日期'
        Width = 70
      end
      item
        Caption = '追踪误差'
        Width = 70
      end>
  end
  object grdResult: TZrURCF9Grid
    Left = 230
    Top = 216
    Width = 260
    Height = 270
    Command = 'report name=Misc.SIFA part=[result]'
    Columns = <
      item
        Caption = '代码'
        Width = 70
      end
      item
        Caption = '名称'
        Width = 70
      end
      item
        Caption = '权重(%)'
        Width = 70
      end>
  end
  object grdChart: TZrURCF9Grid
    Left = 500
    Top = 216
    Width = 270
    Height = 270
    Command = 'report name=Misc.SIFA part=[chart]'
    Columns = <
      item
        Caption = '行业'
        Width = 70
      end
      item
        Caption = '权重(%)'
        Width = 70
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="grdIndex"/><c n="grdError"/><c n="grdResult"/><c n="grdChart"/>'
      '<c n="dtpSwetchF"/><c n="dtpSwetchE"/><c n="dtpValidateF"/><c n="dtpValidateE"/></components><script>'
      'begin'
      '  { A year of samples, then the last month to validate the basket on. }'
      '  dtpSwetchF.Date := IncMonth(Date, -13);'
      '  dtpSwetchE.Date := IncMonth(Date, -1);'
      '  dtpValidateF.Date := IncDay(IncMonth(Date, -1), 1);'
      '  dtpValidateE.Date := IncDay(Date, -1);'
      '  grdIndex.LoadGridData;'
      '  grdError.LoadGridData;'
      '  grdResult.LoadGridData;'
      '  grdChart.LoadGridData;'
      'end.'
      '</script></root>')
  end
end
