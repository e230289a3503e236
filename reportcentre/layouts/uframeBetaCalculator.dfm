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
        MarginLeft = 2
        MarginRight = 2
        MarginTop = 2
        MarginBottom = 2
        LegendVisible = False
        ShowGrid = True
        ShowWater = True
        ShowToolbar = False
        DateFormat = 'yyyy-mm-dd'
        DataSource = '数据来源:Zelm资讯'
        DatasourcePosition = dpRightBottom
        AxisUnitString = '股票收益率(%),,,,,'
        BottomAxisTitle = '标的指数收益率(%)'
        XLabelByOrder = True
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
      'var'
      '  FCompanyCaptions, FIndustryCaptions: string;'
      ''
      '{ A figure as the data broker takes it: no thousands separators. }'
      'function NoCommas(AText: string): string;'
      'begin'
      '  Result := StringReplace(AText, '','', '''', [rfReplaceAll]);'
      'end;'
      ''
      '{ The user''s own D/E percentage as sent: 0 or a text that is no number'
      '  goes as 0.00. }'
      'function PercentText(AText: string): string;'
      'var v: Double;'
      'begin'
      '  AText := Trim(NoCommas(AText));'
      '  v := 0;'
      '  if TryStrToFloat(AText, v) and (v <> 0) then'
      '    Result := AText'
      '  else'
      '    Result := ''0.00'';'
      'end;'
      ''
      '{ The item at AIndex (from 0) of a list separated by commas or blanks;'
      '  empty past its end. }'
      'function ListItem(AText: string; AIndex: Integer): string;'
      'var i, n: Integer; ch, item: string;'
      'begin'
      '  Result := '''';'
      '  n := 0;'
      '  item := '''';'
      '  AText := AText + '','';'
      '  for i := 1 to Length(AText) do'
      '  begin'
      '    ch := Copy(AText, i, 1);'
      '    if (ch = '','') or (ch = '' '') then'
      '    begin'
      '      if item <> '''' then'
      '      begin'
      '        if n = AIndex then'
      '        begin'
      '          Result := item;'
      '          Exit;'
      '        end;'
      '        n := n + 1;'
      '      end;'
      '      item := '''';'
      '    end'
      '    else'
      '      item := item + ch;'
      '  end;'
      'end;'
      ''
      'function FourDecimals(AText: string): string;'
      'begin'
      '  Result := FormatFloat(''0.0000'', StrToFloatDef(Trim(NoCommas(AText)), 0));'
      'end;'
      ''
      '{ A caption of the result rows (AIndex from 0), kept as one text. }'
      'function CaptionOf(ACaptions: string; AIndex: Integer): string;'
      'var i: Integer;'
      'begin'
      '  Result := ACaptions;'
      '  for i := 1 to AIndex do'
      '    Result := Copy(Result, Pos(''|'', Result) + 1, Length(Result));'
      '  if Pos(''|'', Result) > 0 then'
      '    Result := Copy(Result, 1, Pos(''|'', Result) - 1);'
      'end;'
      ''
      'procedure CompanyRow(ACaption, AValue: string);'
      'var n;'
      'begin'
      '  n := grdResult.Nodes.AddNode;'
      '  n.Values[0] := ACaption;'
      '  n.Values[1] := AValue;'
      'end;'
      ''
      'procedure IndustryRow(ACaption, AValue: string);'
      'var n;'
      'begin'
      '  n := grdIndutryResult.Nodes.AddNode;'
      '  n.Values[0] := ACaption;'
      '  n.Values[1] := AValue;'
      'end;'
      ''
      '{ The nine company rows, each "-" until the figures come. }'
      'procedure EmptyCompanyResult;'
      'var i: Integer;'
      'begin'
      '  grdResult.Nodes.Clear;'
      '  for i := 0 to 8 do'
      '    CompanyRow(CaptionOf(FCompanyCaptions, i), ''-'');'
      'end;'
      ''
      'procedure EmptyIndustryResult;'
      'var i: Integer;'
      'begin'
      '  grdIndutryResult.Nodes.Clear;'
      '  for i := 0 to 4 do'
      '    IndustryRow(CaptionOf(FIndustryCaptions, i), ''-'');'
      '  lbHint.Caption := '''';'
      'end;'
      ''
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
      '{ The checks every calculation makes before it sends anything; false when'
      '  one refused. }'
      'function InputsAccepted(AFrom, ATo: Double; APercent: string): Boolean;'
      'begin'
      '  Result := False;'
      '  if ATo < AFrom then'
      '  begin'
      '    ShowMessage(''起始日期大于截止日期， 请重新输入！'');'
      '    Exit;'
      '  end;'
      '  if Length(APercent) >= 10 then'
      '  begin'
      '    ShowMessage(''您输入的值过长， 最长不超过10位， 请重新输入！'');'
      '    Exit;'
      '  end;'
      '  Result := True;'
      'end;'
      ''
      '{ The company beta: the process data for the chart and the nine figures. }'
      'procedure btnLoadDataClick;'
      'var F, E, P, C, I, U, R, code, calls: string;'
      'begin'
      '  if lbCode.Caption = '''' then'
      '  begin'
      '    ShowMessage(''请先选择一只股票！'');'
      '    Exit;'
      '  end;'
      '  if EdtCode.Text = '''' then'
      '    EdtCode.Text := lbCode.Caption;'
      '  if not InputsAccepted(dtpIndustryF.Date, dtpIndustryE.Date, edtInsPercent.Text) then'
      '  begin'
      '    if Length(edtInsPercent.Text) >= 10 then'
      '      edtInsPercent.Text := ''0.00'';'
      '    Exit;'
      '  end;'
      '  btnLoadData.Enabled := False;'
      '  U := PercentText(edtInsPercent.Text);'
      '  if U = ''0.00'' then'
      '    edtInsPercent.Text := U;'
      '  code := lbCode.Caption;'
      '  F := FormatDateTime(''yyyymmdd'', dtpIndustryF.Date);'
      '  E := FormatDateTime(''yyyymmdd'', dtpIndustryE.Date);'
      '  P := IntToStr(cbbIndCycle.ItemIndex + 1);'
      '  C := IntToStr(cbbIndCalcType.ItemIndex + 1);'
      '  R := IntToStr(cbbIndCBRegular.ItemIndex);'
      '  I := lbIndex.Caption;'
      '  c5.Command := ''report name=Misc.BetaCalculatorChart zelmCode=['' + code + ''] indexCode=['' + I +'
      '    ''] startDate=['' + F + ''] endDate=['' + E + ''] period=['' + P + ''] calcType=['' + C + ''] sort=[3=asc]'';'
      '  c5.LoadGridData;'
      '  EmptyCompanyResult;'
      '  calls := ''s_risk_beta(zelmcode,'' + F + '','' + E + '','' + P + '','' + C + '','' + I + '')'';'
      '  calls := calls + '';s_risk_betaadjusted(zelmcode,'' + F + '','' + E + '','' + P + '','' + C + '','' + I + '')'';'
      '  calls := calls + '';s_risk_betaunleveraged(zelmcode,'' + I + '','' + F + '','' + E + '','' + P + '','' + C + '','' + U + '','' + R + '')'';'
      '  calls := calls + '';s_risk_betaunleveragedadjusted(zelmcode,'' + I + '','' + F + '','' + E + '','' + P + '','' + C + '','' + U + '','' + R + '')'';'
      '  calls := calls + '';s_risk_alpha(zelmcode,'' + I + '','' + F + '','' + E + '','' + P + '','' + C + '')'';'
      '  calls := calls + '';s_risk_betarsquare(zelmcode,'' + I + '','' + F + '','' + E + '','' + P + '','' + C + '')'';'
      '  calls := calls + '';s_risk_betaesd(zelmcode,'' + I + '','' + F + '','' + E + '','' + P + '','' + C + '')'';'
      '  calls := calls + '';s_risk_betarsr(zelmcode,'' + I + '','' + F + '','' + E + '','' + P + '','' + C + '')'';'
      '  calls := calls + '';s_risk_observepoints(zelmcode,'' + F + '','' + E + '','' + P + '','' + C + '','' + I + '')'';'
      '  grdtmpGride.Command := ''matrix2 functions=['' + calls + ''] zelmcode=['' + code + '']'';'
      '  grdtmpGride.LoadGridData;'
      'end;'
      ''
      '{ The nine figures of the answer; an unlevered beta the data broker could'
      '  not compute gets the hint of the D/E choice. }'
      'procedure grdtmpGrideLoaded;'
      'var i: Integer; unlevered: string;'
      'begin'
      '  btnLoadData.Enabled := True;'
      '  EmptyCompanyResult;'
      '  lbCompanyHint.Caption := '''';'
      '  if grdtmpGride.VisibleNodeCount = 0 then'
      '    Exit;'
      '  grdResult.Nodes.Clear;'
      '  for i := 0 to 8 do'
      '    CompanyRow(CaptionOf(FCompanyCaptions, i), grdtmpGride.Cell2Str[i + 2, 0]);'
      '  unlevered := Trim(grdtmpGride.Cell2Str[4, 0]);'
      '  if (unlevered = '''') or (unlevered = ''－'') then'
      '    case cbbIndCBRegular.ItemIndex of'
      '      1: lbCompanyHint.Caption := ''最新报告期有数据为空，无法计算按账面价值比剔除财务杠杆的Beta值'';'
      '      2: lbCompanyHint.Caption := ''最新报告期有数据为空，无法计算按市场价值比剔除财务杠杆的Beta值'';'
      '    end;'
      'end;'
      ''
      '{ The returns in percent: the stock''s over the index''s, both taken with'
      '  four decimals. }'
      'procedure c5Loaded;'
      'var i: Integer; y, x: string;'
      'begin'
      '  if c5.VisibleNodeCount = 0 then'
      '    Exit;'
      '  chtResult.DeleteSeriesData(''Beta'');'
      '  chtResult.DataSource := '''';'
      '  chtResult.ShowLegendCheckbox := False;'
      '  for i := 0 to c5.VisibleNodeCount - 1 do'
      '  begin'
      '    y := FormatFloat(''0.00'', StrToFloat(FourDecimals(c5.Cell2Str[2, i])) * 100);'
      '    x := FloatToStr(StrToFloat(FormatFloat(''0.00'', StrToFloat(FourDecimals(c5.Cell2Str[3, i])) * 100)));'
      '    chtResult.AddSeriesData(''Beta'', i, StrToFloat(y), x, False);'
      '  end;'
      '  chtResult.Draw;'
      'end;'
      ''
      '{ The sector''s weighted beta. }'
      'procedure btnIndustryLoadDataClick;'
      'var U, sector: string;'
      'begin'
      '  sector := Trim(edtIndustryCode.Text);'
      '  if sector = '''' then'
      '  begin'
      '    ShowMessage(''请先选择一个板块！'');'
      '    Exit;'
      '  end;'
      '  if not InputsAccepted(dtpF.Date, dtpE.Date, edtInsIndustryPercent.Text) then'
      '  begin'
      '    if Length(edtInsIndustryPercent.Text) >= 10 then'
      '      edtInsIndustryPercent.Text := ''0.00'';'
      '    Exit;'
      '  end;'
      '  EmptyIndustryResult;'
      '  U := PercentText(edtInsIndustryPercent.Text);'
      '  if U = ''0.00'' then'
      '    edtInsIndustryPercent.Text := U;'
      '  btnIndustryLoadData.Enabled := False;'
      '  c6.Command := ''report name=Misc.IndustryBetaCalculator sector=['' + sector + ''] indexCode=['' +'
      '    lbIndustryIndex.Caption + ''] startDate=['' + FormatDateTime(''yyyymmdd'', dtpF.Date) + ''] endDate=['' +'
      '    FormatDateTime(''yyyymmdd'', dtpE.Date) + ''] period=['' + IntToStr(cbbIndIndustryCycle.ItemIndex + 1) +'
      '    ''] calcType=['' + IntToStr(cbbIndCalcIndustryType.ItemIndex + 1) + ''] unleveragedType=['' +'
      '    IntToStr(cbbIndCBIndustryRegular.ItemIndex) + ''] avgType=['' + IntToStr(cbWeight.ItemIndex) +'
      '    ''] customValue=['' + U + '']'';'
      '  c6.LoadGridData;'
      'end;'
      ''
      '{ The weighted values the first row carries in its last column: raw and'
      '  adjusted beta, the two unlevered ones (shown with a D/E choice only) and'
      '  the number of securities left out. }'
      'procedure c6Loaded;'
      'var avg, rawBeta, adjusted, unlevered, unleveredAdjusted, leftOut: string; outside: Double;'
      'begin'
      '  btnIndustryLoadData.Enabled := True;'
      '  rawBeta := ''-'';'
      '  adjusted := ''-'';'
      '  unlevered := ''-'';'
      '  unleveredAdjusted := ''-'';'
      '  leftOut := '''';'
      '  if c6.VisibleNodeCount > 0 then'
      '    avg := Trim(c6.Cell2Str[16, 0])'
      '  else'
      '    avg := '''';'
      '  if avg <> '''' then'
      '  begin'
      '    rawBeta := FourDecimals(ListItem(avg, 0));'
      '    adjusted := FourDecimals(ListItem(avg, 1));'
      '    if cbbIndCBIndustryRegular.ItemIndex <> 0 then'
      '    begin'
      '      unlevered := FourDecimals(ListItem(avg, 2));'
      '      unleveredAdjusted := FourDecimals(ListItem(avg, 3));'
      '    end;'
      '    outside := 0;'
      '    if TryStrToFloat(ListItem(avg, 4), outside) and (outside > 0) and (outside = Round(outside)) then'
      '      leftOut := IntToStr(Round(outside)) + ''个成分股由于不符合时间范围的设定未参与计算'';'
      '  end;'
      '  grdIndutryResult.Nodes.Clear;'
      '  IndustryRow(CaptionOf(FIndustryCaptions, 0), cbWeight.Text);'
      '  IndustryRow(CaptionOf(FIndustryCaptions, 1), rawBeta);'
      '  IndustryRow(CaptionOf(FIndustryCaptions, 2), adjusted);'
      '  IndustryRow(CaptionOf(FIndustryCaptions, 3), unlevered);'
      '  IndustryRow(CaptionOf(FIndustryCaptions, 4), unleveredAdjusted);'
      '  lbHint.Caption := leftOut;'
      'end;'
      ''
      'begin'
      '  FCompanyCaptions := ''原始Beta|调整Beta|剔除杠杆原始Beta|剔除杠杆调整Beta|Alpha|R-Square|误差值标准偏差|Beta标准偏差|观察值点数'';'
      '  FIndustryCaptions := ''加权方式|加权原始Beta|加权调整Beta|加权剔除财务杠杆原始Beta|加权剔除财务杠杆调整Beta'';'
      '  { The last twelve months up to yesterday, on both pages. }'
      '  dtpIndustryF.Date := IncMonth(Date, -12);'
      '  dtpF.Date := IncMonth(Date, -12);'
      '  dtpIndustryE.Date := IncDay(Date, -1);'
      '  dtpE.Date := IncDay(Date, -1);'
      '  btnLoadData.OnClick := ''btnLoadDataClick'';'
      '  btnIndustryLoadData.OnClick := ''btnIndustryLoadDataClick'';'
      '  c5.OnLoaded := ''c5Loaded'';'
      '  c6.OnLoaded := ''c6Loaded'';'
      '  grdtmpGride.OnLoaded := ''grdtmpGrideLoaded'';'
      '  cbbIndCBRegular.OnChange := ''cbbIndCBRegularChange'';'
      '  cbbIndCBIndustryRegular.OnChange := ''cbbIndCBIndustryRegularChange'';'
      '  EmptyCompanyResult;'
      '  EmptyIndustryResult;'
      'end.'
      ']]></script></root>')
  end
end
