object frameDDMCalculator: TframeDDMCalculator
  Width = 728
  Height = 470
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
      Text = ''
    end
    object LabelStockName: TLabel
      Left = 200
      Top = 12
      Width = 120
      Height = 16
      Caption = ''
    end
    object lbCode: TLabel
      Left = 330
      Top = 12
      Width = 80
      Height = 16
      Caption = ''
      Visible = False
    end
    object lblStatu: TLabel
      Left = 420
      Top = 12
      Width = 20
      Height = 16
      Caption = '1'
      Visible = False
    end
    object btnLoadData: TRzBitBtn
      Left = 500
      Top = 7
      Width = 90
      Height = 25
      Caption = '重新计算'
    end
    object btnExportExcel: TRzBitBtn
      Left = 600
      Top = 7
      Width = 100
      Height = 25
      Caption = '导出到Excel'
    end
    object c5: TZrURCF9Grid
      Left = 600
      Top = 8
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
        end
        item
          Caption = '12'
          Width = 40
        end
        item
          Caption = '13'
          Width = 40
        end
        item
          Caption = '14'
          Width = 40
        end>
    end
    object c6: TZrURCF9Grid
      Left = 600
      Top = 8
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
        end
        item
          Caption = '12'
          Width = 40
        end
        item
          Caption = '13'
          Width = 40
        end
        item
          Caption = '14'
          Width = 40
        end
        item
          Caption = '15'
          Width = 40
        end
        item
          Caption = '16'
          Width = 40
        end
        item
          Caption = '17'
          Width = 40
        end
        item
          Caption = '18'
          Width = 40
        end
        item
          Caption = '19'
          Width = 40
        end
        item
          Caption = '20'
          Width = 40
        end>
    end
    object NumEditTemp: TRzNumericEdit
      Left = 450
      Top = 8
      Width = 10
      Height = 10
      Visible = False
    end
  end
  object lblHead1: TLabel
    Left = 250
    Top = 48
    Width = 100
    Height = 16
    Caption = '默认'
  end
  object lblHead2: TLabel
    Left = 370
    Top = 48
    Width = 100
    Height = 16
    Caption = '情景一'
  end
  object lblHead3: TLabel
    Left = 490
    Top = 48
    Width = 100
    Height = 16
    Caption = '情景二'
  end
  object lblc: TLabel
    Left = 8
    Top = 76
    Width = 110
    Height = 16
    Caption = '成本(元)'
  end
  object c1: TComboBox
    Left = 120
    Top = 72
    Width = 124
    Height = 22
    Style = csDropDownList
    ItemIndex = 0
    Items.Strings = (
      '最新收盘价'
      '自定义...')
  end
  object c2: TRzNumericEdit
    Left = 250
    Top = 72
    Width = 100
    Height = 22
    Text = '0.00'
    Enabled = False
  end
  object c3: TRzNumericEdit
    Left = 370
    Top = 72
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object c4: TRzNumericEdit
    Left = 490
    Top = 72
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object lbld: TLabel
    Left = 8
    Top = 104
    Width = 110
    Height = 16
    Caption = '年化每股红利(元)'
  end
  object d1: TComboBox
    Left = 120
    Top = 100
    Width = 124
    Height = 22
    Style = csDropDownList
    ItemIndex = 0
    Items.Strings = (
      '未来一年预测DPS'
      '自定义...')
  end
  object d2: TRzNumericEdit
    Left = 250
    Top = 100
    Width = 100
    Height = 22
    Text = '0.00'
    Enabled = False
  end
  object d3: TRzNumericEdit
    Left = 370
    Top = 100
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object d4: TRzNumericEdit
    Left = 490
    Top = 100
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object lble: TLabel
    Left = 8
    Top = 132
    Width = 110
    Height = 16
    Caption = '无风险收益率(%)'
  end
  object e1: TComboBox
    Left = 120
    Top = 128
    Width = 124
    Height = 22
    Style = csDropDownList
    ItemIndex = 0
    Items.Strings = (
      '一年定存利率(税前)'
      '一年定存利率(税后)'
      '一年期国债收益率'
      '五年期国债收益率'
      '十年期国债收益率'
      '最新发行的一年期央票利率'
      '银行间市场七日回购利率'
      '自定义...')
  end
  object e2: TRzNumericEdit
    Left = 250
    Top = 128
    Width = 100
    Height = 22
    Text = '0.00'
    Enabled = False
  end
  object e3: TRzNumericEdit
    Left = 370
    Top = 128
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object e4: TRzNumericEdit
    Left = 490
    Top = 128
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object lblf: TLabel
    Left = 8
    Top = 160
    Width = 110
    Height = 16
    Caption = '市场收益率(%)'
  end
  object f1: TComboBox
    Left = 120
    Top = 156
    Width = 124
    Height = 22
    Style = csDropDownList
    ItemIndex = 0
    Items.Strings = (
      '沪深指数收益率'
      '自定义...')
  end
  object f2: TRzNumericEdit
    Left = 250
    Top = 156
    Width = 100
    Height = 22
    Text = '0.00'
    Enabled = False
  end
  object f3: TRzNumericEdit
    Left = 370
    Top = 156
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object f4: TRzNumericEdit
    Left = 490
    Top = 156
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object lblg: TLabel
    Left = 8
    Top = 188
    Width = 110
    Height = 16
    Caption = 'Beta'
  end
  object g1: TComboBox
    Left = 120
    Top = 184
    Width = 124
    Height = 22
    Style = csDropDownList
    ItemIndex = 0
    Items.Strings = (
      '100周相对上证Beta'
      '自定义...')
  end
  object g2: TRzNumericEdit
    Left = 250
    Top = 184
    Width = 100
    Height = 22
    Text = '0.00'
    Enabled = False
  end
  object g3: TRzNumericEdit
    Left = 370
    Top = 184
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object g4: TRzNumericEdit
    Left = 490
    Top = 184
    Width = 100
    Height = 22
    Text = '0.00'
  end
  object pnlStable: TRzPanel
    Left = 0
    Top = 212
    Width = 728
    Height = 36
    object lbljCaption: TLabel
      Left = 8
      Top = 8
      Width = 230
      Height = 16
      Caption = '预期红利增长率(%)'
    end
    object j1: TRzNumericEdit
      Left = 250
      Top = 4
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object j2: TRzNumericEdit
      Left = 370
      Top = 4
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object j3: TRzNumericEdit
      Left = 490
      Top = 4
      Width = 100
      Height = 22
      Text = '0.00'
    end
  end
  object pnlStage: TRzPanel
    Left = 0
    Top = 212
    Width = 728
    Height = 120
    object lblkCaption: TLabel
      Left = 8
      Top = 8
      Width = 230
      Height = 16
      Caption = '预期红利增长率(超常增长阶段)(%)'
    end
    object k1: TRzNumericEdit
      Left = 250
      Top = 4
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object k2: TRzNumericEdit
      Left = 370
      Top = 4
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object k3: TRzNumericEdit
      Left = 490
      Top = 4
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object lbllCaption: TLabel
      Left = 8
      Top = 36
      Width = 230
      Height = 16
      Caption = '超常增长阶段(年)'
    end
    object l1: TRzNumericEdit
      Left = 250
      Top = 32
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object l2: TRzNumericEdit
      Left = 370
      Top = 32
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object l3: TRzNumericEdit
      Left = 490
      Top = 32
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object lblmCaption: TLabel
      Left = 8
      Top = 64
      Width = 230
      Height = 16
      Caption = '过渡增长阶段(年)'
    end
    object m1: TRzNumericEdit
      Left = 250
      Top = 60
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object m2: TRzNumericEdit
      Left = 370
      Top = 60
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object m3: TRzNumericEdit
      Left = 490
      Top = 60
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object lblnCaption: TLabel
      Left = 8
      Top = 92
      Width = 230
      Height = 16
      Caption = '预期红利增长率(稳定增长阶段)(%)'
    end
    object n1: TRzNumericEdit
      Left = 250
      Top = 88
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object n2: TRzNumericEdit
      Left = 370
      Top = 88
      Width = 100
      Height = 22
      Text = '0.00'
    end
    object n3: TRzNumericEdit
      Left = 490
      Top = 88
      Width = 100
      Height = 22
      Text = '0.00'
    end
  end
  object pnlZero: TRzPanel
    Left = 0
    Top = 332
    Width = 728
    Height = 148
    object lblhCaption: TLabel
      Left = 8
      Top = 8
      Width = 230
      Height = 16
      Caption = '风险溢价(%)'
    end
    object h1: TLabel
      Left = 250
      Top = 8
      Width = 100
      Height = 16
      Caption = '--'
    end
    object h2: TLabel
      Left = 370
      Top = 8
      Width = 100
      Height = 16
      Caption = '--'
    end
    object h3: TLabel
      Left = 490
      Top = 8
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lbllbliCaption: TLabel
      Left = 8
      Top = 36
      Width = 230
      Height = 16
      Caption = '股权资本成本(%)'
    end
    object lbli1: TLabel
      Left = 250
      Top = 36
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lbli2: TLabel
      Left = 370
      Top = 36
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lbli3: TLabel
      Left = 490
      Top = 36
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lbllbloCaption: TLabel
      Left = 8
      Top = 64
      Width = 230
      Height = 16
      Caption = '理论价格(元)'
    end
    object lblo1: TLabel
      Left = 250
      Top = 64
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lblo2: TLabel
      Left = 370
      Top = 64
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lblo3: TLabel
      Left = 490
      Top = 64
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lbllblpCaption: TLabel
      Left = 8
      Top = 92
      Width = 230
      Height = 16
      Caption = '相对于成本涨跌幅(%)'
    end
    object lblp1: TLabel
      Left = 250
      Top = 92
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lblp2: TLabel
      Left = 370
      Top = 92
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lblp3: TLabel
      Left = 490
      Top = 92
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lbllblqCaption: TLabel
      Left = 8
      Top = 120
      Width = 230
      Height = 16
      Caption = '内部回报率(%)'
    end
    object lblq1: TLabel
      Left = 250
      Top = 120
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lblq2: TLabel
      Left = 370
      Top = 120
      Width = 100
      Height = 16
      Caption = '--'
    end
    object lblq3: TLabel
      Left = 490
      Top = 120
      Width = 100
      Height = 16
      Caption = '--'
    end
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="EdtCode"/><c n="LabelStockName"/><c n="lbCode"/><c n="lblStatu"/><c n="btnLoadData"/><c n="btnExportExcel"/><c n="c5"/><c n="c6"/><c n="NumEditTemp"/><c n="c1"/><c n="c2"/><c n="c3"/><c n="c4"/><c n="d1"/><c n="d2"/><c n="d3"/><c n="d4"/><c n="e1"/><c n="e2"/><c n="e3"/><c n="e4"/><c n="f1"/><c n="f2"/><c n="f3"/><c n="f4"/><c n="g1"/><c n="g2"/><c n="g3"/><c n="g4"/><c n="j1"/><c n="j2"/><c n="j3"/><c n="pnlStable"/><c n="k1"/><c n="k2"/><c n="k3"/><c n="l1"/><c n="l2"/><c n="l3"/><c n="m1"/><c n="m2"/><c n="m3"/><c n="n1"/><c n="n2"/><c n="n3"/><c n="pnlStage"/><c n="h1"/><c n="h2"/><c n="h3"/><c n="lbli1"/><c n="lbli2"/><c n="lbli3"/><c n="lblo1"/><c n="lblo2"/><c n="lblo3"/><c n="lblp1"/><c n="lblp2"/><c n="lblp3"/><c n="lblq1"/><c n="lblq2"/><c n="lblq3"/><c n="pnlZero"/></components><script><![CDATA['
      'var'
      '  FCustom, FAsked: string;'
      '  FStore1, FStore2, FStore3: string;'
      ''
      '{ A value as the calculator shows it: ''-'' and an empty value as 0.00,'
      '  numbers with two decimals, other texts as they are. }'
      'function ShowValue(AText: string): string;'
      'var v: Double;'
      'begin'
      '  AText := Trim(StringReplace(AText, '','', '''', [rfReplaceAll]));'
      '  if (AText = '''') or (AText = ''-'') or (AText = ''－'') then'
      '    Result := ''0.00'''
      '  else if TryStrToFloat(AText, v) then'
      '    Result := FormatFloat(''0.00'', v)'
      '  else'
      '    Result := AText;'
      'end;'
      ''
      '{ A value inside a condition''s brackets keeps none of its separators. }'
      'function Clean(AText: string): string;'
      'var i: Integer; ch: string;'
      'begin'
      '  Result := '''';'
      '  for i := 1 to Length(AText) do'
      '  begin'
      '    ch := Copy(AText, i, 1);'
      '    if not (ch in [''['', '']'', ''|'', '';'', '' '', '','']) then'
      '      Result := Result + ch;'
      '  end;'
      'end;'
      ''
      'function Source(ACustom: Boolean; AValue: string; AIndex: Integer): string;'
      'begin'
      '  if ACustom then'
      '    Result := Clean(AValue) + ''|0'''
      '  else'
      '    Result := ''0|'' + IntToStr(AIndex);'
      'end;'
      ''
      'function Triple(A, B, C: string): string;'
      'begin'
      '  Result := Clean(A) + '';'' + Clean(B) + '';'' + Clean(C) + '']'';'
      'end;'
      ''
      'function ModelName: string;'
      'begin'
      '  case StrToInt(lblStatu.Caption) of'
      '    2: Result := ''Steady'';'
      '    3: Result := ''Stage'';'
      '  else'
      '    Result := ''Zero'';'
      '  end;'
      'end;'
      ''
      'function CalcCommand: string;'
      'var q: string;'
      'begin'
      '  q := ''report name=Misc.DDM.DDM'' + ModelName + ''Calc zelmCode='' + lbCode.Caption;'
      '  q := q + '' lastClose=['' + Source(c1.Text = FCustom, c2.Text, 1) + '';'' + Clean(c3.Text) + '';'' + Clean(c4.Text) + '']'';'
      '  q := q + '' futureDPS=['' + Source(d1.Text = FCustom, d2.Text, 1) + '';'' + Clean(d3.Text) + '';'' + Clean(d4.Text) + '']'';'
      '  q := q + '' riskFreeYield=['' + Source(e1.Text = FCustom, e2.Text, e1.ItemIndex + 1) + '';'' + Clean(e3.Text) + '';'' + Clean(e4.Text) + '']'';'
      '  q := q + '' marketYield=['' + Source(f1.Text = FCustom, f2.Text, 1) + '';'' + Clean(f3.Text) + '';'' + Clean(f4.Text) + '']'';'
      '  q := q + '' beta=['' + Source(g1.Text = FCustom, g2.Text, 1) + '';'' + Clean(g3.Text) + '';'' + Clean(g4.Text) + '']'';'
      '  if lblStatu.Caption = ''2'' then'
      '    q := q + '' riseRate=['' + Triple(j1.Text, j2.Text, j3.Text);'
      '  if lblStatu.Caption = ''3'' then'
      '  begin'
      '    q := q + '' overNormalYear=['' + Triple(l1.Text, l2.Text, l3.Text);'
      '    q := q + '' riseRateOverNormal=['' + Triple(k1.Text, k2.Text, k3.Text);'
      '    q := q + '' riseRate=['' + Triple(n1.Text, n2.Text, n3.Text);'
      '    q := q + '' interimYear=['' + Triple(m1.Text, m2.Text, m3.Text);'
      '  end;'
      '  Result := q;'
      'end;'
      ''
      '{ The inputs and results of a model, to restore when it is shown again. }'
      'function SaveInputs: string;'
      'begin'
      '  Result := '''';'
      '  Result := Result + IntToStr(c1.ItemIndex) + #1;'
      '  Result := Result + IntToStr(d1.ItemIndex) + #1;'
      '  Result := Result + IntToStr(e1.ItemIndex) + #1;'
      '  Result := Result + IntToStr(f1.ItemIndex) + #1;'
      '  Result := Result + IntToStr(g1.ItemIndex) + #1;'
      '  if c2.Enabled then Result := Result + ''1'' + #1 else Result := Result + ''0'' + #1;'
      '  if d2.Enabled then Result := Result + ''1'' + #1 else Result := Result + ''0'' + #1;'
      '  if e2.Enabled then Result := Result + ''1'' + #1 else Result := Result + ''0'' + #1;'
      '  if f2.Enabled then Result := Result + ''1'' + #1 else Result := Result + ''0'' + #1;'
      '  if g2.Enabled then Result := Result + ''1'' + #1 else Result := Result + ''0'' + #1;'
      '  Result := Result + c2.Caption + #1;'
      '  Result := Result + c3.Caption + #1;'
      '  Result := Result + c4.Caption + #1;'
      '  Result := Result + d2.Caption + #1;'
      '  Result := Result + d3.Caption + #1;'
      '  Result := Result + d4.Caption + #1;'
      '  Result := Result + e2.Caption + #1;'
      '  Result := Result + e3.Caption + #1;'
      '  Result := Result + e4.Caption + #1;'
      '  Result := Result + f2.Caption + #1;'
      '  Result := Result + f3.Caption + #1;'
      '  Result := Result + f4.Caption + #1;'
      '  Result := Result + g2.Caption + #1;'
      '  Result := Result + g3.Caption + #1;'
      '  Result := Result + g4.Caption + #1;'
      '  Result := Result + j1.Caption + #1;'
      '  Result := Result + j2.Caption + #1;'
      '  Result := Result + j3.Caption + #1;'
      '  Result := Result + k1.Caption + #1;'
      '  Result := Result + k2.Caption + #1;'
      '  Result := Result + k3.Caption + #1;'
      '  Result := Result + l1.Caption + #1;'
      '  Result := Result + l2.Caption + #1;'
      '  Result := Result + l3.Caption + #1;'
      '  Result := Result + m1.Caption + #1;'
      '  Result := Result + m2.Caption + #1;'
      '  Result := Result + m3.Caption + #1;'
      '  Result := Result + n1.Caption + #1;'
      '  Result := Result + n2.Caption + #1;'
      '  Result := Result + n3.Caption + #1;'
      '  Result := Result + h1.Caption + #1;'
      '  Result := Result + h2.Caption + #1;'
      '  Result := Result + h3.Caption + #1;'
      '  Result := Result + lbli1.Caption + #1;'
      '  Result := Result + lbli2.Caption + #1;'
      '  Result := Result + lbli3.Caption + #1;'
      '  Result := Result + lblo1.Caption + #1;'
      '  Result := Result + lblo2.Caption + #1;'
      '  Result := Result + lblo3.Caption + #1;'
      '  Result := Result + lblp1.Caption + #1;'
      '  Result := Result + lblp2.Caption + #1;'
      '  Result := Result + lblp3.Caption + #1;'
      '  Result := Result + lblq1.Caption + #1;'
      '  Result := Result + lblq2.Caption + #1;'
      '  Result := Result + lblq3.Caption + #1;'
      '  Result := Result + lbCode.Caption + #1;'
      '  Result := Result + LabelStockName.Caption + #1;'
      'end;'
      ''
      'function TakePart(var AText: string): string;'
      'var at: Integer;'
      'begin'
      '  at := Pos(#1, AText);'
      '  if at = 0 then'
      '  begin'
      '    Result := AText;'
      '    AText := '''';'
      '  end'
      '  else'
      '  begin'
      '    Result := Copy(AText, 1, at - 1);'
      '    AText := Copy(AText, at + 1, Length(AText));'
      '  end;'
      'end;'
      ''
      'procedure LoadInputs(AStored: string);'
      'begin'
      '  if AStored = '''' then'
      '    Exit;'
      '  c1.ItemIndex := StrToInt(TakePart(AStored));'
      '  d1.ItemIndex := StrToInt(TakePart(AStored));'
      '  e1.ItemIndex := StrToInt(TakePart(AStored));'
      '  f1.ItemIndex := StrToInt(TakePart(AStored));'
      '  g1.ItemIndex := StrToInt(TakePart(AStored));'
      '  c2.Enabled := TakePart(AStored) = ''1'';'
      '  d2.Enabled := TakePart(AStored) = ''1'';'
      '  e2.Enabled := TakePart(AStored) = ''1'';'
      '  f2.Enabled := TakePart(AStored) = ''1'';'
      '  g2.Enabled := TakePart(AStored) = ''1'';'
      '  c2.Caption := TakePart(AStored);'
      '  c3.Caption := TakePart(AStored);'
      '  c4.Caption := TakePart(AStored);'
      '  d2.Caption := TakePart(AStored);'
      '  d3.Caption := TakePart(AStored);'
      '  d4.Caption := TakePart(AStored);'
      '  e2.Caption := TakePart(AStored);'
      '  e3.Caption := TakePart(AStored);'
      '  e4.Caption := TakePart(AStored);'
      '  f2.Caption := TakePart(AStored);'
      '  f3.Caption := TakePart(AStored);'
      '  f4.Caption := TakePart(AStored);'
      '  g2.Caption := TakePart(AStored);'
      '  g3.Caption := TakePart(AStored);'
      '  g4.Caption := TakePart(AStored);'
      '  j1.Caption := TakePart(AStored);'
      '  j2.Caption := TakePart(AStored);'
      '  j3.Caption := TakePart(AStored);'
      '  k1.Caption := TakePart(AStored);'
      '  k2.Caption := TakePart(AStored);'
      '  k3.Caption := TakePart(AStored);'
      '  l1.Caption := TakePart(AStored);'
      '  l2.Caption := TakePart(AStored);'
      '  l3.Caption := TakePart(AStored);'
      '  m1.Caption := TakePart(AStored);'
      '  m2.Caption := TakePart(AStored);'
      '  m3.Caption := TakePart(AStored);'
      '  n1.Caption := TakePart(AStored);'
      '  n2.Caption := TakePart(AStored);'
      '  n3.Caption := TakePart(AStored);'
      '  h1.Caption := TakePart(AStored);'
      '  h2.Caption := TakePart(AStored);'
      '  h3.Caption := TakePart(AStored);'
      '  lbli1.Caption := TakePart(AStored);'
      '  lbli2.Caption := TakePart(AStored);'
      '  lbli3.Caption := TakePart(AStored);'
      '  lblo1.Caption := TakePart(AStored);'
      '  lblo2.Caption := TakePart(AStored);'
      '  lblo3.Caption := TakePart(AStored);'
      '  lblp1.Caption := TakePart(AStored);'
      '  lblp2.Caption := TakePart(AStored);'
      '  lblp3.Caption := TakePart(AStored);'
      '  lblq1.Caption := TakePart(AStored);'
      '  lblq2.Caption := TakePart(AStored);'
      '  lblq3.Caption := TakePart(AStored);'
      '  lbCode.Caption := TakePart(AStored);'
      '  LabelStockName.Caption := TakePart(AStored);'
      'end;'
      ''
      '{ The model switch: lblStatu holds the model shown, its Tag the one left. }'
      'procedure lblStatuClick;'
      'begin'
      '  if lblStatu.Tag <> StrToInt(lblStatu.Caption) then'
      '  begin'
      '    case lblStatu.Tag of'
      '      1: FStore1 := SaveInputs;'
      '      2: FStore2 := SaveInputs;'
      '      3: FStore3 := SaveInputs;'
      '    end;'
      '    case StrToInt(lblStatu.Caption) of'
      '      1: LoadInputs(FStore1);'
      '      2: LoadInputs(FStore2);'
      '      3: LoadInputs(FStore3);'
      '    end;'
      '  end;'
      '  pnlStable.Visible := lblStatu.Caption = ''2'';'
      '  pnlStage.Visible := lblStatu.Caption = ''3'';'
      '  pnlZero.Visible := True;'
      '  if EdtCode.CanFocus then'
      '    EdtCode.SetFocus;'
      'end;'
      ''
      '{ A stock chosen: its defaults for the model shown. }'
      'procedure lbCodeClick;'
      'begin'
      '  if lbCode.Caption = '''' then'
      '  begin'
      '    ShowMessage(''请先选择一只股票！'');'
      '    Exit;'
      '  end;'
      '  btnLoadData.Enabled := False;'
      '  FAsked := lblStatu.Caption;'
      '  c5.Command := ''report name=Misc.DDM.DDM'' + ModelName + ''CalcInit zelmCode='' + lbCode.Caption;'
      '  c5.LoadGridData;'
      'end;'
      ''
      'function Init(AIndex: Integer): string;'
      'begin'
      '  Result := ShowValue(c5.Cell2Str[AIndex, 0]);'
      'end;'
      ''
      'procedure c5Loaded;'
      'var at: Integer;'
      'begin'
      '  btnLoadData.Enabled := True;'
      '  if (c5.VisibleNodeCount = 0) or (FAsked <> lblStatu.Caption) then'
      '    Exit;'
      '  c1.ItemIndex := 0;'
      '  c2.Enabled := False;'
      '  c2.Text := Init(0);'
      '  d1.ItemIndex := 0;'
      '  d2.Enabled := False;'
      '  d2.Text := Init(1);'
      '  e1.ItemIndex := 0;'
      '  e2.Enabled := False;'
      '  e2.Text := Init(2);'
      '  f1.ItemIndex := 0;'
      '  f2.Enabled := False;'
      '  f2.Text := Init(3);'
      '  g1.ItemIndex := 0;'
      '  g2.Enabled := False;'
      '  g2.Text := Init(4);'
      '  at := 5;'
      '  if FAsked = ''2'' then'
      '  begin'
      '    j1.Text := Init(5);'
      '    j2.Text := j1.Text;'
      '    j3.Text := j1.Text;'
      '    at := 6;'
      '  end;'
      '  if FAsked = ''3'' then'
      '  begin'
      '    k1.Text := Init(5);'
      '    k2.Text := k1.Text;'
      '    k3.Text := k1.Text;'
      '    n1.Text := Init(6);'
      '    n2.Text := n1.Text;'
      '    n3.Text := n1.Text;'
      '    l1.Text := Init(7);'
      '    l2.Text := l1.Text;'
      '    l3.Text := l1.Text;'
      '    m1.Text := Init(8);'
      '    m2.Text := m1.Text;'
      '    m3.Text := m1.Text;'
      '    j1.Text := k1.Text;'
      '    at := 9;'
      '  end;'
      '  h1.Caption := Init(at + 0);'
      '  h2.Caption := h1.Caption;'
      '  h3.Caption := h1.Caption;'
      '  lbli1.Caption := Init(at + 1);'
      '  lbli2.Caption := lbli1.Caption;'
      '  lbli3.Caption := lbli1.Caption;'
      '  lblo1.Caption := Init(at + 2);'
      '  lblo2.Caption := lblo1.Caption;'
      '  lblo3.Caption := lblo1.Caption;'
      '  lblp1.Caption := Init(at + 3);'
      '  lblp2.Caption := lblp1.Caption;'
      '  lblp3.Caption := lblp1.Caption;'
      '  lblq1.Caption := Init(at + 4);'
      '  lblq2.Caption := lblq1.Caption;'
      '  lblq3.Caption := lblq1.Caption;'
      '  c3.Text := c2.Text;'
      '  c4.Text := c2.Text;'
      '  d3.Text := d2.Text;'
      '  d4.Text := d2.Text;'
      '  e3.Text := e2.Text;'
      '  e4.Text := e2.Text;'
      '  f3.Text := f2.Text;'
      '  f4.Text := f2.Text;'
      '  g3.Text := g2.Text;'
      '  g4.Text := g2.Text;'
      'end;'
      ''
      '{ The calculation with the sources and the three scenarios. }'
      'procedure btnLoadDataClick;'
      'begin'
      '  if lbCode.Caption = '''' then'
      '  begin'
      '    ShowMessage(''请先选择一只股票！'');'
      '    Exit;'
      '  end;'
      '  btnLoadData.Enabled := False;'
      '  c6.Command := CalcCommand;'
      '  c6.LoadGridData;'
      'end;'
      ''
      'procedure c6Loaded;'
      'var i: Integer;'
      'begin'
      '  btnLoadData.Enabled := True;'
      '  if c6.VisibleNodeCount = 0 then'
      '    Exit;'
      '  c2.Caption := ShowValue(c6.Cell2Str[0, 0]);'
      '  d2.Caption := ShowValue(c6.Cell2Str[1, 0]);'
      '  e2.Caption := ShowValue(c6.Cell2Str[2, 0]);'
      '  f2.Caption := ShowValue(c6.Cell2Str[3, 0]);'
      '  g2.Caption := ShowValue(c6.Cell2Str[4, 0]);'
      '  h1.Caption := ShowValue(c6.Cell2Str[5, 0]);'
      '  lbli1.Caption := ShowValue(c6.Cell2Str[6, 0]);'
      '  lblo1.Caption := ShowValue(c6.Cell2Str[7, 0]);'
      '  lblp1.Caption := ShowValue(c6.Cell2Str[8, 0]);'
      '  lblq1.Caption := ShowValue(c6.Cell2Str[9, 0]);'
      '  h2.Caption := ShowValue(c6.Cell2Str[10, 0]);'
      '  lbli2.Caption := ShowValue(c6.Cell2Str[11, 0]);'
      '  lblo2.Caption := ShowValue(c6.Cell2Str[12, 0]);'
      '  lblp2.Caption := ShowValue(c6.Cell2Str[13, 0]);'
      '  lblq2.Caption := ShowValue(c6.Cell2Str[14, 0]);'
      '  h3.Caption := ShowValue(c6.Cell2Str[15, 0]);'
      '  lbli3.Caption := ShowValue(c6.Cell2Str[16, 0]);'
      '  lblo3.Caption := ShowValue(c6.Cell2Str[17, 0]);'
      '  lblp3.Caption := ShowValue(c6.Cell2Str[18, 0]);'
      '  lblq3.Caption := ShowValue(c6.Cell2Str[19, 0]);'
      'end;'
      ''
      'procedure c1Change;'
      'begin'
      '  c2.Enabled := c1.Text = FCustom;'
      'end;'
      ''
      'procedure d1Change;'
      'begin'
      '  d2.Enabled := d1.Text = FCustom;'
      'end;'
      ''
      'procedure e1Change;'
      'begin'
      '  e2.Enabled := e1.Text = FCustom;'
      'end;'
      ''
      'procedure f1Change;'
      'begin'
      '  f2.Enabled := f1.Text = FCustom;'
      'end;'
      ''
      'procedure g1Change;'
      'begin'
      '  g2.Enabled := g1.Text = FCustom;'
      'end;'
      ''
      'begin'
      '  FCustom := ''自定义...'';'
      '  lblStatu.OnClick := ''lblStatuClick'';'
      '  lbCode.OnClick := ''lbCodeClick'';'
      '  btnLoadData.OnClick := ''btnLoadDataClick'';'
      '  c5.OnLoaded := ''c5Loaded'';'
      '  c6.OnLoaded := ''c6Loaded'';'
      '  c1.OnChange := ''c1Change'';'
      '  d1.OnChange := ''d1Change'';'
      '  e1.OnChange := ''e1Change'';'
      '  f1.OnChange := ''f1Change'';'
      '  g1.OnChange := ''g1Change'';'
      'end.'
      ']]></script></root>')
  end
end
