object frameWaccCalculator: TframeWaccCalculator
  Width = 630
  Height = 410
  object RzPanel1: TRzPanel
    Align = alTop
    Height = 40
    object Label1: TLabel
      Left = 8
      Top = 12
      Width = 60
      Height = 16
      Caption = '股票代码'
    end
    object EdtCode: TRzButtonEdit
      Left = 70
      Top = 8
      Width = 120
      Height = 22
      TabOrder = 0
      Text = ''
    end
    object LabelStockName: TLabel
      Left = 200
      Top = 12
      Width = 120
      Height = 16
      Caption = ''
      Font.Charset = GB2312_CHARSET
      Font.Color = clNavy
      Font.Height = -12
      Font.Name = #23435#20307
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lbCode: TLabel
      Left = 330
      Top = 12
      Width = 80
      Height = 16
      Caption = ''
      Visible = False
    end
    object lbReportDate: TLabel
      Left = 330
      Top = 12
      Width = 80
      Height = 16
      Caption = '报告期'
      Visible = False
    end
    object lbmarketDate: TLabel
      Left = 330
      Top = 12
      Width = 80
      Height = 16
      Caption = '行情日期'
      Visible = False
    end
    object btnLoadData: TRzBitBtn
      Left = 520
      Top = 7
      Width = 90
      Height = 25
      Anchors = [akTop, akRight]
      Caption = '重新计算'
      TabOrder = 1
    end
    object c5: TZrURCF9Grid
      Left = 420
      Top = 8
      Width = 10
      Height = 10
      Visible = False
      Columns = <
        item
          Caption = '其它'
          Width = 60
        end
        item
          Caption = '普通股价值'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '优先股价值'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '短期债务'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '长期债务'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '无风险收益率'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = 'Beta'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '市场收益率'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '股权成本Ke'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '短期利率'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '长期利率'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '债券调整系数'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '所得税率'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '债务成本KD'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = 'wacc'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '总资本'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '报告期'
          Width = 60
        end
        item
          Caption = '行情日期'
          Width = 60
        end>
    end
    object c6: TZrURCF9Grid
      Left = 430
      Top = 8
      Width = 10
      Height = 10
      Visible = False
      Columns = <
        item
          Caption = '其它'
          Width = 60
        end
        item
          Caption = '无风险利率'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '股权成本'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '债务成本'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '总资本'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = 'WACC'
          Width = 60
          Format = '###,###,###,##0.00'
        end
        item
          Caption = '市场收益率'
          Width = 60
          Format = '###,###,###,##0.00'
        end>
    end
  end
  object RzGroupCapital: TRzGroupBox
    Left = 6
    Top = 46
    Width = 300
    Height = 200
    Caption = '资本结构'
    object Label2: TLabel
      Left = 10
      Top = 22
      Width = 120
      Height = 16
      Caption = '股权资本E(万元)'
    end
    object Label3: TLabel
      Left = 20
      Top = 48
      Width = 80
      Height = 16
      Caption = '普通股价值'
    end
    object edtcommonStockPrice: TRzNumericEdit
      Left = 100
      Top = 44
      Width = 120
      Height = 22
      Text = '0.00'
    end
    object lbcommonStockPrice: TLabel
      Left = 230
      Top = 48
      Width = 60
      Height = 16
      Caption = ''
    end
    object Label4: TLabel
      Left = 20
      Top = 76
      Width = 80
      Height = 16
      Caption = '优先股价值'
    end
    object edtpreferenceStockPrice: TRzNumericEdit
      Left = 100
      Top = 72
      Width = 120
      Height = 22
      Text = '0.00'
    end
    object lbpreferenceStockPrice: TLabel
      Left = 230
      Top = 76
      Width = 60
      Height = 16
      Caption = ''
    end
    object Label5: TLabel
      Left = 10
      Top = 106
      Width = 120
      Height = 16
      Caption = '债务资本D(万元)'
    end
    object Label6: TLabel
      Left = 20
      Top = 132
      Width = 80
      Height = 16
      Caption = '短期债务'
    end
    object edtshortTermDebt: TRzNumericEdit
      Left = 100
      Top = 128
      Width = 120
      Height = 22
      Text = '0.00'
    end
    object lbshortTermDebt: TLabel
      Left = 230
      Top = 132
      Width = 60
      Height = 16
      Caption = ''
    end
    object Label7: TLabel
      Left = 20
      Top = 160
      Width = 80
      Height = 16
      Caption = '长期债务'
    end
    object edtlongTermDebt: TRzNumericEdit
      Left = 100
      Top = 156
      Width = 120
      Height = 22
      Text = '0.00'
    end
    object lblongTermDebt: TLabel
      Left = 230
      Top = 160
      Width = 60
      Height = 16
      Caption = ''
    end
    object rznumedtTemp: TRzNumericEdit
      Left = 230
      Top = 20
      Width = 40
      Height = 22
      Visible = False
    end
  end
  object RzGroupCost: TRzGroupBox
    Left = 312
    Top = 46
    Width = 312
    Height = 290
    Caption = '成本结构'
    object Label8: TLabel
      Left = 10
      Top = 24
      Width = 80
      Height = 16
      Caption = '无风险收益率'
    end
    object cbRiskFreeYield: TComboBox
      Left = 90
      Top = 20
      Width = 150
      Height = 22
      Items.Strings = (
        '一年定存利率（税前）'
        '一年定存利率（税后）'
        '一年期国债收益率'
        '五年期国债收益率'
        '十年期国债收益率'
        '最新发行的一年期央票利率'
        '银行间市场七日回购利率'
        '自定义收益率')
      ItemIndex = 0
    end
    object lbRiskFreeYield: TLabel
      Left = 248
      Top = 24
      Width = 56
      Height = 16
      Caption = ''
    end
    object edtRiskFreeYield: TRzEdit
      Left = 248
      Top = 20
      Width = 44
      Height = 22
      Text = '0.00'
      Visible = False
    end
    object lbpercent1: TLabel
      Left = 294
      Top = 24
      Width = 10
      Height = 16
      Caption = '%'
      Visible = False
    end
    object Label9: TLabel
      Left = 10
      Top = 52
      Width = 80
      Height = 16
      Caption = 'Beta'
    end
    object edtBeta: TRzNumericEdit
      Left = 90
      Top = 48
      Width = 100
      Height = 22
      Text = '0.00'
      MaxLength = 20
    end
    object Label10: TLabel
      Left = 10
      Top = 80
      Width = 80
      Height = 16
      Caption = '市场收益率'
    end
    object cbMarketYield: TComboBox
      Left = 90
      Top = 76
      Width = 150
      Height = 22
      Items.Strings = (
        '10年沪深指数平均收益'
        '10年上证综指平均收益'
        '5年沪深指数平均收益'
        '5年沪深300指数平均收益'
        '5年上证综指平均收益'
        '自定义市场收益率')
      ItemIndex = 0
    end
    object lbMarketYield: TLabel
      Left = 248
      Top = 80
      Width = 56
      Height = 16
      Caption = ''
    end
    object edtMarketYield: TRzNumericEdit
      Left = 248
      Top = 76
      Width = 44
      Height = 22
      Text = '0.00'
      Visible = False
    end
    object lbpercent: TLabel
      Left = 294
      Top = 80
      Width = 10
      Height = 16
      Caption = '%'
      Visible = False
    end
    object Label11: TLabel
      Left = 10
      Top = 108
      Width = 80
      Height = 16
      Caption = '股权成本Ke='
    end
    object edtKe: TRzNumericEdit
      Left = 90
      Top = 104
      Width = 100
      Height = 22
      Text = '0.00'
      ReadOnly = True
      Enabled = False
    end
    object Label17: TLabel
      Left = 194
      Top = 108
      Width = 10
      Height = 16
      Caption = '%'
    end
    object Label12: TLabel
      Left = 10
      Top = 136
      Width = 80
      Height = 16
      Caption = '短期利率'
    end
    object edtshortTermYield: TRzNumericEdit
      Left = 90
      Top = 132
      Width = 100
      Height = 22
      Text = '0.00'
      MaxLength = 20
    end
    object Label18: TLabel
      Left = 194
      Top = 136
      Width = 10
      Height = 16
      Caption = '%'
    end
    object Label13: TLabel
      Left = 10
      Top = 164
      Width = 80
      Height = 16
      Caption = '长期利率'
    end
    object edtlongTermYield: TRzNumericEdit
      Left = 90
      Top = 160
      Width = 100
      Height = 22
      Text = '0.00'
      MaxLength = 20
    end
    object Label19: TLabel
      Left = 194
      Top = 164
      Width = 10
      Height = 16
      Caption = '%'
    end
    object Label14: TLabel
      Left = 10
      Top = 192
      Width = 80
      Height = 16
      Caption = '债券调整系数'
    end
    object edtbondAdjustParam: TRzNumericEdit
      Left = 90
      Top = 188
      Width = 100
      Height = 22
      Text = '2.00'
      MaxLength = 20
    end
    object Label15: TLabel
      Left = 10
      Top = 220
      Width = 80
      Height = 16
      Caption = '所得税率'
    end
    object edtincomeTax: TRzNumericEdit
      Left = 90
      Top = 216
      Width = 100
      Height = 22
      Text = '25.00'
      MaxLength = 20
    end
    object Label20: TLabel
      Left = 194
      Top = 220
      Width = 10
      Height = 16
      Caption = '%'
    end
    object Label16: TLabel
      Left = 10
      Top = 248
      Width = 80
      Height = 16
      Caption = '债务成本Kd='
    end
    object edtKd: TRzNumericEdit
      Left = 90
      Top = 244
      Width = 100
      Height = 22
      Text = '0.00'
      ReadOnly = True
      Enabled = False
    end
    object Label21: TLabel
      Left = 194
      Top = 248
      Width = 10
      Height = 16
      Caption = '%'
    end
  end
  object RzGroupBox3: TRzGroupBox
    Left = 6
    Top = 252
    Width = 300
    Height = 84
    Caption = '结果'
    object Label22: TLabel
      Left = 10
      Top = 26
      Width = 160
      Height = 16
      Caption = '加权平均资本成本(WACC)%'
    end
    object lbwacc: TLabel
      Left = 180
      Top = 26
      Width = 100
      Height = 16
      Caption = ''
    end
    object Label23: TLabel
      Left = 10
      Top = 54
      Width = 160
      Height = 16
      Caption = '总资本(万元)'
    end
    object lbtotalCapital: TLabel
      Left = 180
      Top = 54
      Width = 100
      Height = 16
      Caption = ''
    end
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="edtshortTermYield"/><c n="edtBeta"/><c n="edtlongTermYield"/><c n="edtMarketYield"/><c n="edtbondAdjustParam"/><c n="edtKe"/><c n="edtincomeTax"/><c n="edtKd"/><c n="cbRiskFreeYield"/><c n="edtcommonStockPrice"/><c n="edtshortTermDebt"/><c n="edtpreferenceStockPrice"/><c n="edtlongTermDebt"/><c n="lbRiskFreeYield"/><c n="lbcommonStockPrice"/><c n="lbpreferenceStockPrice"/><c n="lbshortTermDebt"/><c n="lblongTermDebt"/><c n="cbMarketYield"/><c n="lbpercent"/><c n="lbpercent1"/><c n="lbMarketYield"/><c n="edtRiskFreeYield"/><c n="btnLoadData"/><c n="edtCode"/><c n="lbCode"/><c n="lbtotalCapital"/><c n="lbwacc"/><c n="rznumedtTemp"/><c n="c5"/><c n="c6"/><c n="lbReportDate"/><c n="lbmarketDate"/></components><script><![CDATA['
      '{ A figure as the data broker takes it: no thousands separators. }'
      'function NoCommas(AText: string): string;'
      'begin'
      '  Result := StringReplace(AText, '','', '''', [rfReplaceAll]);'
      'end;'
      ''
      'function Amount(AText: string): Double;'
      'begin'
      '  Result := StrToFloatDef(Trim(NoCommas(AText)), 0);'
      'end;'
      ''
      'function TotalCapital: Double;'
      'begin'
      '  Result := Amount(edtcommonStockPrice.Text) + Amount(edtpreferenceStockPrice.Text) +'
      '    Amount(edtshortTermDebt.Text) + Amount(edtlongTermDebt.Text);'
      'end;'
      ''
      'function Share(AText: string; ATotal: Double): string;'
      'begin'
      '  Result := FormatFloat(''#0.00'', Amount(AText) / ATotal * 100) + ''%'';'
      'end;'
      ''
      '{ Each kind of capital''s share of the total; with no capital at all the'
      '  labels keep what they showed. }'
      'procedure ShowShares;'
      'var total: Double;'
      'begin'
      '  total := TotalCapital;'
      '  if total = 0 then'
      '    Exit;'
      '  lbcommonStockPrice.Caption := Share(edtcommonStockPrice.Text, total);'
      '  lbpreferenceStockPrice.Caption := Share(edtpreferenceStockPrice.Text, total);'
      '  lbshortTermDebt.Caption := Share(edtshortTermDebt.Text, total);'
      '  lblongTermDebt.Caption := Share(edtlongTermDebt.Text, total);'
      'end;'
      ''
      '{ The user''s own market yield and risk-free yield take the place of the'
      '  values shown when their chooser asks for them. }'
      'procedure cbMarketYieldChange;'
      'var own: Boolean;'
      'begin'
      '  own := cbMarketYield.ItemIndex = 5;'
      '  edtMarketYield.Visible := own;'
      '  lbpercent.Visible := own;'
      '  lbMarketYield.Visible := not own;'
      'end;'
      ''
      'procedure cbRiskFreeYieldChange;'
      'var own: Boolean;'
      'begin'
      '  own := cbRiskFreeYield.ItemIndex = 7;'
      '  edtRiskFreeYield.Visible := own;'
      '  lbpercent1.Visible := own;'
      '  lbRiskFreeYield.Visible := not own;'
      'end;'
      ''
      'procedure ResetInputs;'
      'begin'
      '  edtcommonStockPrice.Text := ''0.00'';'
      '  edtpreferenceStockPrice.Text := ''0.00'';'
      '  edtshortTermDebt.Text := ''0.00'';'
      '  edtlongTermDebt.Text := ''0.00'';'
      '  edtBeta.Text := ''0.00'';'
      '  edtRiskFreeYield.Text := ''0.00'';'
      '  edtMarketYield.Text := ''0.00'';'
      '  edtKe.Text := ''0.00'';'
      '  edtshortTermYield.Text := ''0.00'';'
      '  edtlongTermYield.Text := ''0.00'';'
      '  edtKd.Text := ''0.00'';'
      '  edtbondAdjustParam.Text := ''2.00'';'
      '  edtincomeTax.Text := ''25.00'';'
      '  cbRiskFreeYield.ItemIndex := 0;'
      '  cbMarketYield.ItemIndex := 0;'
      '  cbMarketYieldChange;'
      '  cbRiskFreeYieldChange;'
      'end;'
      ''
      '{ The company''s figures; the form clicks lbCode once it holds the code. }'
      'procedure lbCodeClick;'
      'begin'
      '  if lbCode.Caption = '''' then'
      '  begin'
      '    ShowMessage(''请先选择一只股票！'');'
      '    Exit;'
      '  end;'
      '  if EdtCode.Text = '''' then'
      '    EdtCode.Text := lbCode.Caption;'
      '  btnLoadData.Enabled := False;'
      '  c5.Command := ''report name=Misc.WACCCalcInit zelmCode=['' + lbCode.Caption + '']'';'
      '  TraceLog(c5.Command);'
      '  c5.LoadGridData;'
      'end;'
      ''
      'function Figure(AIndex: Integer): string;'
      'begin'
      '  Result := c5.Cell2Str[AIndex, 0];'
      'end;'
      ''
      '{ No rows: the inputs stay and so does the disabled button; without any'
      '  capital there is nothing to weigh, and the button stays disabled too. }'
      'procedure c5Loaded;'
      'begin'
      '  if c5.VisibleNodeCount = 0 then'
      '    Exit;'
      '  ResetInputs;'
      '  edtcommonStockPrice.Text := Figure(1);'
      '  edtpreferenceStockPrice.Text := Figure(2);'
      '  edtshortTermDebt.Text := Figure(3);'
      '  edtlongTermDebt.Text := Figure(4);'
      '  lbRiskFreeYield.Caption := Figure(5) + ''%'';'
      '  edtBeta.Text := Figure(6);'
      '  lbMarketYield.Caption := Figure(7) + ''%'';'
      '  edtKe.Text := Figure(8);'
      '  edtshortTermYield.Text := Figure(9);'
      '  edtlongTermYield.Text := Figure(10);'
      '  edtbondAdjustParam.Text := Figure(11);'
      '  edtincomeTax.Text := Figure(12);'
      '  edtKd.Text := Figure(13);'
      '  lbwacc.Caption := Figure(14);'
      '  lbtotalCapital.Caption := Figure(15);'
      '  lbReportDate.Caption := Figure(16);'
      '  lbmarketDate.Caption := Figure(17);'
      '  if TotalCapital = 0 then'
      '    Exit;'
      '  ShowShares;'
      '  btnLoadData.Enabled := True;'
      'end;'
      ''
      '{ The calculation with the inputs as they stand; the user''s risk-free'
      '  value goes as typed. }'
      'procedure btnLoadDataClick;'
      'var q: string;'
      'begin'
      '  if EdtCode.Text = '''' then'
      '    EdtCode.Text := lbCode.Caption;'
      '  btnLoadData.Enabled := False;'
      '  q := ''report name=Misc.WACCCalc zelmCode=['' + EdtCode.Text + '']'';'
      '  q := q + '' CommonStockPrice=['' + NoCommas(edtcommonStockPrice.Text) + '']'';'
      '  q := q + '' PreferenceStockPrice=['' + NoCommas(edtpreferenceStockPrice.Text) + '']'';'
      '  q := q + '' ShortTermDebt=['' + NoCommas(edtshortTermDebt.Text) + '']'';'
      '  q := q + '' LongTermDebt=['' + NoCommas(edtlongTermDebt.Text) + '']'';'
      '  q := q + '' RiskFreeYield=['' + IntToStr(cbRiskFreeYield.ItemIndex + 1) + '']'';'
      '  q := q + '' Beta=['' + NoCommas(edtBeta.Text) + '']'';'
      '  q := q + '' MarketYield=['' + NoCommas(edtMarketYield.Text) + '']'';'
      '  q := q + '' ShortTermYield=['' + NoCommas(edtshortTermYield.Text) + '']'';'
      '  q := q + '' LongTermYield=['' + NoCommas(edtlongTermYield.Text) + '']'';'
      '  q := q + '' BondAdjustParam=['' + NoCommas(edtbondAdjustParam.Text) + '']'';'
      '  q := q + '' IncomeTax=['' + NoCommas(edtincomeTax.Text) + '']'';'
      '  q := q + '' marketYieldindex=['' + IntToStr(cbMarketYield.ItemIndex + 1) + '']'';'
      '  q := q + '' riskFreeValue=['' + edtRiskFreeYield.Text + '']'';'
      '  c6.Command := q;'
      '  TraceLog(q);'
      '  c6.LoadGridData;'
      'end;'
      ''
      'procedure c6Loaded;'
      'begin'
      '  btnLoadData.Enabled := True;'
      '  if c6.VisibleNodeCount = 0 then'
      '    Exit;'
      '  lbRiskFreeYield.Caption := c6.Cell2Str[1, 0] + ''%'';'
      '  edtKe.Text := c6.Cell2Str[2, 0];'
      '  edtKd.Text := c6.Cell2Str[3, 0];'
      '  lbtotalCapital.Caption := c6.Cell2Str[4, 0];'
      '  lbwacc.Caption := c6.Cell2Str[5, 0];'
      '  lbMarketYield.Caption := c6.Cell2Str[6, 0] + ''%'';'
      '  ShowShares;'
      'end;'
      ''
      'begin'
      '  btnLoadData.OnClick := ''btnLoadDataClick'';'
      '  lbCode.OnClick := ''lbCodeClick'';'
      '  c5.OnLoaded := ''c5Loaded'';'
      '  c6.OnLoaded := ''c6Loaded'';'
      '  cbMarketYield.OnChange := ''cbMarketYieldChange'';'
      '  cbRiskFreeYield.OnChange := ''cbRiskFreeYieldChange'';'
      '  { No company yet: nothing to recalculate. }'
      '  btnLoadData.Enabled := False;'
      '  edtMarketYield.Visible := False;'
      '  lbpercent.Visible := False;'
      '  edtRiskFreeYield.Visible := False;'
      '  lbpercent1.Visible := False;'
      '  ResetInputs;'
      'end.'
      ']]></script></root>')
  end
end
