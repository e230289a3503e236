object frameWarrantsCalcu: TframeWarrantsCalcu
  Width = 669
  Height = 520
  object twSection: TTreeView
    Align = alLeft
    Width = 190
    ReadOnly = True
  end
  object pnlRight: TRzPanel
    Align = alClient
    object Label1: TLabel
      Left = 8
      Top = 12
      Width = 56
      Height = 16
      Caption = '权证代码'
    end
    object edtCode: TRzButtonEdit
      Left = 70
      Top = 8
      Width = 110
      Height = 22
      Text = ''
    end
    object lbWarrantName: TLabel
      Left = 190
      Top = 12
      Width = 110
      Height = 16
      Caption = ''
    end
    object lbStockName: TLabel
      Left = 310
      Top = 12
      Width = 150
      Height = 16
      Caption = ''
    end
    object edtTmpCode: TRzEdit
      Left = 310
      Top = 8
      Width = 60
      Height = 22
      Text = ''
      Visible = False
    end
    object lbClearParam: TLabel
      Left = 380
      Top = 12
      Width = 20
      Height = 16
      Caption = ''
      Visible = False
    end
    object lbMembers: TListBox
      Left = 400
      Top = 8
      Width = 20
      Height = 20
      Visible = False
    end
    object Label2: TLabel
      Left = 8
      Top = 42
      Width = 60
      Height = 16
      Caption = '分析日期'
    end
    object dtpDateF: TDateTimePicker
      Left = 90
      Top = 38
      Width = 110
      Height = 22
    end
    object Label3: TLabel
      Left = 240
      Top = 42
      Width = 60
      Height = 16
      Caption = '到期日期'
    end
    object dtpDQRQ: TDateTimePicker
      Left = 322
      Top = 38
      Width = 110
      Height = 22
    end
    object Label4: TLabel
      Left = 8
      Top = 72
      Width = 80
      Height = 16
      Caption = '正股价格'
    end
    object edtStockPrice: TRzNumericEdit
      Left = 90
      Top = 68
      Width = 110
      Height = 22
      Text = '0.00'
    end
    object lbStockPriceUnit: TLabel
      Left = 204
      Top = 72
      Width = 30
      Height = 16
      Caption = '元'
    end
    object Label5: TLabel
      Left = 240
      Top = 72
      Width = 80
      Height = 16
      Caption = '权证价格'
    end
    object edtWarrantPrice: TRzNumericEdit
      Left = 322
      Top = 68
      Width = 110
      Height = 22
      Text = '0.000'
    end
    object lbQZPriceUnit: TLabel
      Left = 436
      Top = 72
      Width = 30
      Height = 16
      Caption = '元'
    end
    object Label6: TLabel
      Left = 8
      Top = 100
      Width = 80
      Height = 16
      Caption = '行权价格'
    end
    object edtXQJG: TRzNumericEdit
      Left = 90
      Top = 96
      Width = 110
      Height = 22
      Text = '0.000'
    end
    object lbXQPriceUnit: TLabel
      Left = 204
      Top = 100
      Width = 30
      Height = 16
      Caption = '元'
    end
    object Label7: TLabel
      Left = 240
      Top = 100
      Width = 80
      Height = 16
      Caption = '行权比例'
    end
    object edtXQBL: TRzNumericEdit
      Left = 322
      Top = 96
      Width = 110
      Height = 22
      Text = '0.000000'
    end
    object Label8: TLabel
      Left = 8
      Top = 128
      Width = 80
      Height = 16
      Caption = '总股本(亿股)'
    end
    object edtZGB: TRzNumericEdit
      Left = 90
      Top = 124
      Width = 110
      Height = 22
      Text = '0.0000'
    end
    object Label9: TLabel
      Left = 240
      Top = 128
      Width = 80
      Height = 16
      Caption = '权证份额(亿份)'
    end
    object edtQZFE: TRzNumericEdit
      Left = 322
      Top = 124
      Width = 110
      Height = 22
      Text = '0.0000'
    end
    object Label10: TLabel
      Left = 8
      Top = 156
      Width = 80
      Height = 16
      Caption = '回售价格'
    end
    object edtHSJG: TRzNumericEdit
      Left = 90
      Top = 152
      Width = 110
      Height = 22
      Text = '0.000'
    end
    object lbHSPriceUnit: TLabel
      Left = 204
      Top = 156
      Width = 30
      Height = 16
      Caption = '元'
    end
    object Label11: TLabel
      Left = 240
      Top = 156
      Width = 80
      Height = 16
      Caption = '无风险利率(%)'
    end
    object edtWFXLL: TRzNumericEdit
      Left = 322
      Top = 152
      Width = 110
      Height = 22
      Text = '0.00'
    end
    object Label12: TLabel
      Left = 8
      Top = 184
      Width = 80
      Height = 16
      Caption = '行权类型'
    end
    object cmbXQLX: TComboBox
      Left = 90
      Top = 180
      Width = 110
      Height = 22
      Style = csDropDownList
      ItemIndex = 0
      Items.Strings = (
        '欧式'
        '美式'
        '百慕大式')
    end
    object Label13: TLabel
      Left = 240
      Top = 184
      Width = 80
      Height = 16
      Caption = '行权方式'
    end
    object cmbXQFS: TComboBox
      Left = 322
      Top = 180
      Width = 110
      Height = 22
      Style = csDropDownList
      ItemIndex = 0
      Items.Strings = (
        '认购权证'
        '认沽权证')
    end
    object Label14: TLabel
      Left = 8
      Top = 212
      Width = 80
      Height = 16
      Caption = '权证类型'
    end
    object cmbQZLX: TComboBox
      Left = 90
      Top = 208
      Width = 110
      Height = 22
      Style = csDropDownList
      ItemIndex = 0
      Items.Strings = (
        '股本权证'
        '备兑权证')
    end
    object Label15: TLabel
      Left = 240
      Top = 212
      Width = 80
      Height = 16
      Caption = '波动率'
    end
    object cmbBDL: TComboBox
      Left = 322
      Top = 208
      Width = 110
      Height = 22
      Style = csDropDownList
      ItemIndex = 0
      Items.Strings = (
        '24个月波动率'
        '60个月波动率'
        '100周波动率'
        '用户自定义')
    end
    object lbBDLCaption: TLabel
      Left = 240
      Top = 240
      Width = 80
      Height = 16
      Caption = '自定义波动率'
    end
    object edtBDL: TRzNumericEdit
      Left = 322
      Top = 236
      Width = 110
      Height = 22
      Text = '0.000'
    end
    object lbBDLPercent: TLabel
      Left = 436
      Top = 240
      Width = 16
      Height = 16
      Caption = '%'
    end
    object lb24: TLabel
      Left = 8
      Top = 240
      Width = 60
      Height = 16
      Caption = ''
      Visible = False
    end
    object lb60: TLabel
      Left = 70
      Top = 240
      Width = 60
      Height = 16
      Caption = ''
      Visible = False
    end
    object lb100: TLabel
      Left = 132
      Top = 240
      Width = 60
      Height = 16
      Caption = ''
      Visible = False
    end
    object gbResult: TGroupBox
      Left = 4
      Top = 268
      Width = 462
      Height = 216
      Caption = '计算结果'
      object lbResult1: TLabel
        Left = 8
        Top = 22
        Width = 84
        Height = 16
        Caption = '理论价格'
      end
      object edtLLJG: TRzEdit
        Left = 94
        Top = 18
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult2: TLabel
        Left = 234
        Top = 22
        Width = 84
        Height = 16
        Caption = '溢价比率(%)'
      end
      object edtYJBL: TRzEdit
        Left = 320
        Top = 18
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult3: TLabel
        Left = 8
        Top = 46
        Width = 84
        Height = 16
        Caption = '内在价值'
      end
      object edtNZJZ: TRzEdit
        Left = 94
        Top = 42
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult4: TLabel
        Left = 234
        Top = 46
        Width = 84
        Height = 16
        Caption = '历史波动率(%)'
      end
      object edtLSBDL: TRzEdit
        Left = 320
        Top = 42
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult5: TLabel
        Left = 8
        Top = 70
        Width = 84
        Height = 16
        Caption = '时间价值'
      end
      object edtSJJZ: TRzEdit
        Left = 94
        Top = 66
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult6: TLabel
        Left = 234
        Top = 70
        Width = 84
        Height = 16
        Caption = '盈亏平衡点'
      end
      object edtKYPHD: TRzEdit
        Left = 320
        Top = 66
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult7: TLabel
        Left = 8
        Top = 94
        Width = 84
        Height = 16
        Caption = '价内外程度'
      end
      object edtJNWCD: TRzEdit
        Left = 94
        Top = 90
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult8: TLabel
        Left = 234
        Top = 94
        Width = 84
        Height = 16
        Caption = '杠杆倍数'
      end
      object edtGGBS: TRzEdit
        Left = 320
        Top = 90
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult9: TLabel
        Left = 8
        Top = 118
        Width = 84
        Height = 16
        Caption = '实际杠杆'
      end
      object edtSJGGBS: TRzEdit
        Left = 94
        Top = 114
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult10: TLabel
        Left = 234
        Top = 118
        Width = 84
        Height = 16
        Caption = '隐含波动率(%)'
      end
      object edtYHBDL: TRzEdit
        Left = 320
        Top = 114
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult11: TLabel
        Left = 8
        Top = 142
        Width = 84
        Height = 16
        Caption = '剩余期限(天)'
      end
      object edtSYQX: TRzEdit
        Left = 94
        Top = 138
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult12: TLabel
        Left = 234
        Top = 142
        Width = 84
        Height = 16
        Caption = 'Delta'
      end
      object edtDelta: TRzEdit
        Left = 320
        Top = 138
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult13: TLabel
        Left = 8
        Top = 166
        Width = 84
        Height = 16
        Caption = 'Gamma'
      end
      object edtGamma: TRzEdit
        Left = 94
        Top = 162
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult14: TLabel
        Left = 234
        Top = 166
        Width = 84
        Height = 16
        Caption = 'Vega'
      end
      object edtVega: TRzEdit
        Left = 320
        Top = 162
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult15: TLabel
        Left = 8
        Top = 190
        Width = 84
        Height = 16
        Caption = 'Theta'
      end
      object edtTheta: TRzEdit
        Left = 94
        Top = 186
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
      object lbResult16: TLabel
        Left = 234
        Top = 190
        Width = 84
        Height = 16
        Caption = 'Rho'
      end
      object edtRho: TRzEdit
        Left = 320
        Top = 186
        Width = 110
        Height = 22
        Text = '--'
        ReadOnly = True
      end
    end
    object btnOK: TRzBitBtn
      Left = 270
      Top = 492
      Width = 90
      Height = 25
      Caption = '计算'
    end
    object btnExit: TRzBitBtn
      Left = 370
      Top = 492
      Width = 90
      Height = 25
      Caption = '返回'
    end
    object c4: TZrURCF9Grid
      Left = 8
      Top = 8
      Width = 10
      Height = 10
      Visible = False
      Columns = <
        item
          Caption = '代码1'
          Width = 40
        end
        item
          Caption = '代码2'
          Width = 40
        end
        item
          Caption = '代码3'
          Width = 40
        end
        item
          Caption = '代码4'
          Width = 40
        end
        item
          Caption = '代码5'
          Width = 40
        end
        item
          Caption = '权证价格'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '股票价格'
          Format = '###,###,###,##0.00'
          Width = 40
        end
        item
          Caption = '行权价格'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '行权比例'
          Format = '###,###,###,##0.0000'
          Width = 40
        end
        item
          Caption = '代码10'
          Width = 40
        end
        item
          Caption = '代码11'
          Width = 40
        end
        item
          Caption = '代码12'
          Width = 40
        end
        item
          Caption = '总股本'
          Format = '###,###,###,##0.0000'
          Width = 40
        end
        item
          Caption = '权证份额'
          Format = '###,###,###,##0.0000'
          Width = 40
        end
        item
          Caption = '代码15'
          Width = 40
        end
        item
          Caption = '回售价格'
          Format = '###,###,###,##0.0000'
          Width = 40
        end
        item
          Caption = '无风险利率'
          Format = '###,###,###,##0.00'
          Width = 40
        end
        item
          Caption = '代码18'
          Width = 40
        end
        item
          Caption = '代码19'
          Width = 40
        end
        item
          Caption = '代码20'
          Width = 40
        end>
    end
    object c5: TZrURCF9Grid
      Left = 8
      Top = 8
      Width = 10
      Height = 10
      Visible = False
      Columns = <
        item
          Caption = '代码1'
          Width = 40
        end
        item
          Caption = '股票名称'
          Width = 40
        end
        item
          Caption = '股票价格'
          Format = '###,###,###,##0.00'
          Width = 40
        end
        item
          Caption = '代码4'
          Width = 40
        end>
    end
    object c6: TZrURCF9Grid
      Left = 8
      Top = 8
      Width = 10
      Height = 10
      Visible = False
      Columns = <
        item
          Caption = '理论价格'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '溢价比率(%)'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '内在价值'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '历史波动率(%)'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '时间价值'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '盈亏平衡点'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '价内外程度'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '杠杆倍数'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '实际杠杆'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '隐含波动率(%)'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = '剩余期限(天)'
          Format = '###,###,###,##0'
          Width = 40
        end
        item
          Caption = 'Delta'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = 'Gamma'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = 'Vega'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = 'Theta'
          Format = '###,###,###,##0.000'
          Width = 40
        end
        item
          Caption = 'Rho'
          Format = '###,###,###,##0.000'
          Width = 40
        end>
    end
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="twSection"/><c n="edtCode"/><c n="lbWarrantName"/><c n="lbStockName"/><c n="edtTmpCode"/><c n="lbClearParam"/><c n="lbMembers"/><c n="dtpDateF"/><c n="dtpDQRQ"/><c n="edtStockPrice"/><c n="lbStockPriceUnit"/><c n="edtWarrantPrice"/><c n="lbQZPriceUnit"/><c n="edtXQJG"/><c n="lbXQPriceUnit"/><c n="edtXQBL"/><c n="edtZGB"/><c n="edtQZFE"/><c n="edtHSJG"/><c n="lbHSPriceUnit"/><c n="edtWFXLL"/><c n="cmbXQLX"/><c n="cmbXQFS"/><c n="cmbQZLX"/><c n="cmbBDL"/><c n="lbBDLCaption"/><c n="edtBDL"/><c n="lbBDLPercent"/><c n="lb24"/><c n="lb60"/><c n="lb100"/><c n="edtLLJG"/><c n="edtYJBL"/><c n="edtNZJZ"/><c n="edtLSBDL"/><c n="edtSJJZ"/><c n="edtKYPHD"/><c n="edtJNWCD"/><c n="edtGGBS"/><c n="edtSJGGBS"/><c n="edtYHBDL"/><c n="edtSYQX"/><c n="edtDelta"/><c n="edtGamma"/><c n="edtVega"/><c n="edtTheta"/><c n="edtRho"/><c n="btnOK"/><c n="btnExit"/><c n="c4"/><c n="c5"/><c n="c6"/></components><script><![CDATA['
      '{ Whether a text is worth nothing: empty, ''-'' or a number equal to 0. }'
      'function IsZero(AText: string): Boolean;'
      'var v: Double;'
      'begin'
      '  AText := Trim(StringReplace(AText, '','', '''', [rfReplaceAll]));'
      '  Result := (AText = '''') or (AText = ''-'') or (AText = ''－'');'
      '  if not Result then'
      '    if TryStrToFloat(AText, v) then'
      '      Result := v = 0;'
      'end;'
      ''
      '{ An edit''s text, or its zero text when the text is worth nothing. }'
      'function OrZero(AText, AZero: string): string;'
      'begin'
      '  if IsZero(AText) then'
      '    Result := AZero'
      '  else'
      '    Result := Trim(AText);'
      'end;'
      ''
      '{ A name as shown: ''-'' is no name. }'
      'function Shown(AText: string): string;'
      'begin'
      '  Result := Trim(AText);'
      '  if (Result = ''-'') or (Result = ''－'') then'
      '    Result := '''';'
      'end;'
      ''
      '{ A value inside a parameter''s brackets keeps none of its separators. }'
      'function Clean(AText: string): string;'
      'var i: Integer; ch: string;'
      'begin'
      '  Result := '''';'
      '  for i := 1 to Length(AText) do'
      '  begin'
      '    ch := Copy(AText, i, 1);'
      '    if not (ch in [''['', '']'', '' '', '','']) then'
      '      Result := Result + ch;'
      '  end;'
      'end;'
      ''
      'function Ymd(ADate: Double): string;'
      'begin'
      '  Result := FormatDateTime(''yyyymmdd'', ADate);'
      'end;'
      ''
      'function CurrencyUnit(ACode: string): string;'
      'begin'
      '  ACode := Trim(ACode);'
      '  if ACode = ''HKD'' then'
      '    Result := ''港元'''
      '  else if ACode = ''JPY'' then'
      '    Result := ''日元'''
      '  else if ACode = ''EUR'' then'
      '    Result := ''欧元'''
      '  else if ACode = ''USD'' then'
      '    Result := ''美元'''
      '  else if ACode = ''GBP'' then'
      '    Result := ''英镑'''
      '  else'
      '    Result := ''元'';'
      'end;'
      ''
      'procedure SetUnits(AUnit: string);'
      'begin'
      '  lbStockPriceUnit.Caption := AUnit;'
      '  lbXQPriceUnit.Caption := AUnit;'
      '  lbHSPriceUnit.Caption := AUnit;'
      '  lbQZPriceUnit.Caption := AUnit;'
      'end;'
      ''
      '{ The maturity date of an answer ("yyyymmdd", or a date text); today when'
      '  it is none. The eight digits are taken apart here: a text date routine'
      '  may know only the separated form. }'
      'procedure SetMaturity(AText: string);'
      'begin'
      '  AText := Trim(AText);'
      '  try'
      '    if (Length(AText) = 8) and (Pos(''-'', AText) = 0) then'
      '      dtpDQRQ.Date := EncodeDate(StrToInt(Copy(AText, 1, 4)), StrToInt(Copy(AText, 5, 2)), StrToInt(Copy(AText, 7, 2)))'
      '    else'
      '      dtpDQRQ.Date := StrToDate(AText);'
      '  except'
      '    dtpDQRQ.Date := Date;'
      '  end;'
      'end;'
      ''
      'procedure ClearResults;'
      'begin'
      '  edtLLJG.Text := ''--'';'
      '  edtYJBL.Text := ''--'';'
      '  edtNZJZ.Text := ''--'';'
      '  edtLSBDL.Text := ''--'';'
      '  edtSJJZ.Text := ''--'';'
      '  edtKYPHD.Text := ''--'';'
      '  edtJNWCD.Text := ''--'';'
      '  edtGGBS.Text := ''--'';'
      '  edtSJGGBS.Text := ''--'';'
      '  edtYHBDL.Text := ''--'';'
      '  edtSYQX.Text := ''--'';'
      '  edtDelta.Text := ''--'';'
      '  edtGamma.Text := ''--'';'
      '  edtVega.Text := ''--'';'
      '  edtTheta.Text := ''--'';'
      '  edtRho.Text := ''--'';'
      'end;'
      ''
      '{ The parameters reset (the form clicks lbClearParam before it shows a'
      '  warrant). }'
      'procedure ClearParam;'
      'begin'
      '  dtpDateF.Date := Date;'
      '  dtpDQRQ.Date := Date;'
      '  lbStockName.Caption := '''';'
      '  lbWarrantName.Caption := '''';'
      '  SetUnits(''元'');'
      '  edtStockPrice.Text := ''0.00'';'
      '  edtWarrantPrice.Text := ''0.000'';'
      '  edtXQJG.Text := ''0.000'';'
      '  edtXQBL.Text := ''0.000000'';'
      '  cmbXQLX.ItemIndex := 0;'
      '  cmbXQFS.ItemIndex := 0;'
      '  cmbQZLX.ItemIndex := 0;'
      '  edtZGB.Text := ''0.0000'';'
      '  edtQZFE.Text := ''0.0000'';'
      '  edtHSJG.Text := ''0.000'';'
      '  edtWFXLL.Text := ''0.00'';'
      '  edtBDL.Text := ''0.000'';'
      '  lb24.Caption := '''';'
      '  lb60.Caption := '''';'
      '  lb100.Caption := '''';'
      '  ClearResults;'
      'end;'
      ''
      '{ The chosen warrant''s data: a listed or followed warrant''s default'
      '  arguments, a user warrant''s stock price (edtTmpCode holds its stock). }'
      'procedure LoadWarrant;'
      'begin'
      '  ClearResults;'
      '  if Trim(edtTmpCode.Text) = '''' then'
      '    Exit;'
      '  if edtTmpCode.Tag = 2 then'
      '  begin'
      '    c5.Command := ''report name=Stock.Warrants.WarrantCalculatorStockPrice zelmCode=['' + Clean(edtTmpCode.Text) + ''] Date=['' + Ymd(dtpDateF.Date) + '']'';'
      '    c5.LoadGridData;'
      '  end'
      '  else if (edtTmpCode.Tag = 1) or (edtTmpCode.Tag = 3) then'
      '  begin'
      '    c4.Command := ''report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=['' + Clean(edtTmpCode.Text) + ''] analysisDate=['' + Ymd(dtpDateF.Date) + '']'';'
      '    c4.LoadGridData;'
      '  end;'
      'end;'
      ''
      'function Arg(AIndex: Integer): string;'
      'begin'
      '  Result := c4.Cell2Str[AIndex, 0];'
      'end;'
      ''
      'procedure c4Loaded;'
      'begin'
      '  if c4.VisibleNodeCount = 0 then'
      '    Exit;'
      '  if Shown(Arg(2)) <> '''' then'
      '    lbWarrantName.Caption := Shown(Arg(2));'
      '  if Shown(Arg(3)) <> '''' then'
      '    lbStockName.Caption := Shown(Arg(3));'
      '  SetUnits(CurrencyUnit(Arg(4)));'
      '  edtWarrantPrice.Text := OrZero(Arg(5), ''0.000'');'
      '  edtStockPrice.Text := OrZero(Arg(6), ''0.00'');'
      '  edtXQJG.Text := OrZero(Arg(7), ''0.000'');'
      '  edtXQBL.Text := OrZero(Arg(8), ''0.000000'');'
      '  { A type the lists lack leaves the first entry. }'
      '  cmbXQLX.ItemIndex := 0;'
      '  cmbXQLX.Text := Trim(Arg(9));'
      '  cmbXQFS.ItemIndex := 0;'
      '  cmbXQFS.Text := Trim(Arg(10));'
      '  cmbQZLX.ItemIndex := 0;'
      '  cmbQZLX.Text := Trim(Arg(11));'
      '  edtZGB.Text := OrZero(Arg(12), ''0.0000'');'
      '  edtQZFE.Text := OrZero(Arg(13), ''0.0000'');'
      '  SetMaturity(Arg(14));'
      '  edtHSJG.Text := OrZero(Arg(15), ''0.000'');'
      '  edtWFXLL.Text := OrZero(Arg(16), ''0.00'');'
      '  lb24.Caption := Shown(Arg(17));'
      '  lb60.Caption := Shown(Arg(18));'
      '  lb100.Caption := Shown(Arg(19));'
      'end;'
      ''
      'procedure c5Loaded;'
      'begin'
      '  if c5.VisibleNodeCount = 0 then'
      '    Exit;'
      '  if Shown(c5.Cell2Str[1, 0]) <> '''' then'
      '    lbStockName.Caption := Shown(c5.Cell2Str[1, 0]);'
      '  if not IsZero(c5.Cell2Str[2, 0]) then'
      '    edtStockPrice.Text := Trim(c5.Cell2Str[2, 0]);'
      '  SetUnits(CurrencyUnit(c5.Cell2Str[3, 0]));'
      'end;'
      ''
      '{ Too long for the broker: the message, and the caller resets the edit. }'
      'function TooLong(AText, AField: string): Boolean;'
      'begin'
      '  Result := Length(AText) >= 18;'
      '  if Result then'
      '    ShowMessage(''您输入的'' + AField + ''值过长， 最长不超过18位， 请重新输入！'');'
      'end;'
      ''
      'function Lengthy: Boolean;'
      'begin'
      '  Result := True;'
      '  if TooLong(edtStockPrice.Text, ''股票价格'') then'
      '    edtStockPrice.Text := ''0.00'''
      '  else if TooLong(edtWarrantPrice.Text, ''权证价格'') then'
      '    edtWarrantPrice.Text := ''0.000'''
      '  else if TooLong(edtXQJG.Text, ''行权价格'') then'
      '    edtXQJG.Text := ''0.000'''
      '  else if TooLong(edtXQBL.Text, ''行权比例'') then'
      '    edtXQBL.Text := ''0.000000'''
      '  else if TooLong(edtZGB.Text, ''总股本'') then'
      '    edtZGB.Text := ''0.0000'''
      '  else if TooLong(edtQZFE.Text, ''权证份额'') then'
      '    edtQZFE.Text := ''0.0000'''
      '  else if TooLong(edtHSJG.Text, ''回售价格'') then'
      '    edtHSJG.Text := ''0.000'''
      '  else if TooLong(edtWFXLL.Text, ''无风险利率'') then'
      '    edtWFXLL.Text := ''0.00'''
      '  else if TooLong(edtBDL.Text, ''波动率'') then'
      '    edtBDL.Text := ''0.000'''
      '  else'
      '    Result := False;'
      'end;'
      ''
      'function Volatility: string;'
      'begin'
      '  case cmbBDL.ItemIndex of'
      '    0: Result := lb24.Caption;'
      '    1: Result := lb60.Caption;'
      '    2: Result := lb100.Caption;'
      '  else'
      '    Result := edtBDL.Text;'
      '  end;'
      '  Result := Trim(Result);'
      '  if (Result = ''-'') or (Result = ''－'') then'
      '    Result := '''';'
      'end;'
      ''
      '{ The valuation: the parameters in the broker''s order, the three types as'
      '  list positions from 1, the chosen volatility. }'
      'procedure btnOKClick;'
      'var q, vol: string;'
      'begin'
      '  if Lengthy then'
      '    Exit;'
      '  edtStockPrice.Text := OrZero(edtStockPrice.Text, ''0.00'');'
      '  edtWarrantPrice.Text := OrZero(edtWarrantPrice.Text, ''0.000'');'
      '  edtXQJG.Text := OrZero(edtXQJG.Text, ''0.000'');'
      '  edtXQBL.Text := OrZero(edtXQBL.Text, ''0.000000'');'
      '  edtZGB.Text := OrZero(edtZGB.Text, ''0.0000'');'
      '  edtQZFE.Text := OrZero(edtQZFE.Text, ''0.0000'');'
      '  edtHSJG.Text := OrZero(edtHSJG.Text, ''0.000'');'
      '  edtWFXLL.Text := OrZero(edtWFXLL.Text, ''0.00'');'
      '  edtBDL.Text := OrZero(edtBDL.Text, ''0.000'');'
      '  vol := Volatility;'
      '  if vol = '''' then'
      '    ShowMessage(''您选中的波动率值为空， 可选择用户自定义选项，自行设置！'');'
      '  ClearResults;'
      '  q := ''report name=Stock.Warrants.WarrantCalculator '';'
      '  q := q + '' analysisDate=['' + Ymd(dtpDateF.Date);'
      '  q := q + ''] stockPrice=['' + Clean(edtStockPrice.Text);'
      '  q := q + ''] warrantPrice=['' + Clean(edtWarrantPrice.Text);'
      '  q := q + ''] exercisePrice=['' + Clean(edtXQJG.Text);'
      '  q := q + ''] exerciseProportion=['' + Clean(edtXQBL.Text);'
      '  q := q + ''] exerciseType=['' + IntToStr(cmbXQLX.ItemIndex + 1);'
      '  q := q + ''] exerciseMethod=['' + IntToStr(cmbXQFS.ItemIndex + 1);'
      '  q := q + ''] issueType=['' + IntToStr(cmbQZLX.ItemIndex + 1);'
      '  q := q + ''] totalShareCapital=['' + Clean(edtZGB.Text);'
      '  q := q + ''] tradableBalance=['' + Clean(edtQZFE.Text);'
      '  q := q + ''] maturityDate=['' + Ymd(dtpDQRQ.Date);'
      '  q := q + ''] duePutablePrice=['' + Clean(edtHSJG.Text);'
      '  q := q + ''] riskFreeInterestRate=['' + Clean(edtWFXLL.Text);'
      '  q := q + ''] historicVolatility=['' + Clean(vol) + '']'';'
      '  c6.Command := q;'
      '  c6.LoadGridData;'
      'end;'
      ''
      'function Answer(AIndex: Integer): string;'
      'begin'
      '  Result := Trim(c6.Cell2Str[AIndex, 0]);'
      '  if Result = '''' then'
      '    Result := ''--'';'
      'end;'
      ''
      'procedure c6Loaded;'
      'begin'
      '  if c6.VisibleNodeCount = 0 then'
      '    Exit;'
      '  edtLLJG.Text := Answer(0);'
      '  edtYJBL.Text := Answer(1);'
      '  edtNZJZ.Text := Answer(2);'
      '  edtLSBDL.Text := Answer(3);'
      '  edtSJJZ.Text := Answer(4);'
      '  edtKYPHD.Text := Answer(5);'
      '  edtJNWCD.Text := Answer(6);'
      '  edtGGBS.Text := Answer(7);'
      '  edtSJGGBS.Text := Answer(8);'
      '  edtYHBDL.Text := Answer(9);'
      '  edtSYQX.Text := Answer(10);'
      '  edtDelta.Text := Answer(11);'
      '  edtGamma.Text := Answer(12);'
      '  edtVega.Text := Answer(13);'
      '  edtTheta.Text := Answer(14);'
      '  edtRho.Text := Answer(15);'
      'end;'
      ''
      '{ The user''s own volatility only for "用户自定义". }'
      'procedure cmbBDLChange;'
      'begin'
      '  edtBDL.Visible := cmbBDL.ItemIndex = 3;'
      '  lbBDLCaption.Visible := cmbBDL.ItemIndex = 3;'
      '  lbBDLPercent.Visible := cmbBDL.ItemIndex = 3;'
      'end;'
      ''
      'begin'
      '  twSection.OnChange := ''LoadWarrant'';'
      '  dtpDateF.OnChange := ''LoadWarrant'';'
      '  edtTmpCode.OnChange := ''LoadWarrant'';'
      '  lbClearParam.OnClick := ''ClearParam'';'
      '  btnOK.OnClick := ''btnOKClick'';'
      '  cmbBDL.OnChange := ''cmbBDLChange'';'
      '  c4.OnLoaded := ''c4Loaded'';'
      '  c5.OnLoaded := ''c5Loaded'';'
      '  c6.OnLoaded := ''c6Loaded'';'
      '  ClearParam;'
      '  cmbBDLChange;'
      'end.'
      ']]></script></root>')
  end
end
