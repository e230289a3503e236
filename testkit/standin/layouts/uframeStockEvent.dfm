object frmStockEvent: TfrmStockEvent
  Width = 900
  Height = 320
  Ctl3D = False
  object lblState: TLabel
    Align = alTop
    Height = 22
    Caption = '正在载入'
  end
  object chtEvents: TZMChart
    Align = alRight
    Width = 320
    object serAmount: TBarSeries
      SeriesColor = 255
    end
    object serShares: TLineSeries
      SeriesColor = 32768
    end
  end
  object gridEvents: TZrURCF9Grid
    Align = alClient
    Command = 'URC_MAEVENTS'
    Columns = <
      item
        Caption = '代码'
        Width = 90
      end
      item
        Caption = '名称'
        Width = 90
      end
      item
        Caption = '公告日期'
        Width = 90
      end
      item
        Caption = '事件类型'
        Width = 120
      end
      item
        Caption = '交易金额'
        Width = 90
        Format = 'NON'
      end
      item
        Caption = '交易股数'
        Width = 90
        Format = 'NON'
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridEvents"/><c n="chtEvents"/><c n="lblState"/></components>'
      '<script>'
      'procedure EventsLoaded;'
      'var s, a, i, n, x, y, z;'
      'begin'
      '  s := TURCDrawSeries.Create;'
      '  s.Chart := chtEvents;'
      '  n := gridEvents.VisibleNodeCount;'
      '  if n > 12 then n := 12;'
      '  for i := 0 to n - 1 do'
      '  begin'
      '    x := gridEvents.Cell2Str[2, i];'
      '    y := gridEvents.Cell2Str[4, i];'
      '    z := gridEvents.Cell2Str[5, i];'
      '    if y = '#39'－'#39' then y := '#39'-'#39';'
      '    if z = '#39'－'#39' then z := '#39'-'#39';'
      '    s.AddValue(x, y, serAmount);'
      '    s.AddValue(x, z, serShares);'
      '  end;'
      '  s.CustomDraw(false);'
      '  a := TURCAdjustChartSeries.Create;'
      '  a.Chart := chtEvents;'
      '  a.AdjustChartSeries;'
      '  lblState.Caption := '#39'版式已载入 '#39' + IntToStr(gridEvents.VisibleNodeCount) +'
      '    '#39' 条, 序列 '#39' + serAmount + '#39' '#39' + serShares + '#39', 图 '#39' + IntToStr(n) + '#39' 点'#39';'
      'end;'
      'begin'
      '  gridEvents.OnLoaded := '#39'EventsLoaded'#39';'
      '  gridEvents.LoadGridData;'
      'end.'
      '</script></root>')
  end
end
