object frmRanking: TfrmRanking
  Width = 600
  Height = 300
  object gridReport: TZrURCReportGrid
    Align = alClient
    Bands = <
      item
        Caption = '排名'
        Columns = <
          item
            Caption = '代码'
            ColumnType = wctZelmCode
          end
          item
            Caption = '名次'
          end
          item
            Caption = '数量'
          end
          item
            Caption = '金额'
          end
          item
            Caption = '总量'
          end
          item
            Caption = '比率'
          end
          item
            Caption = '说明'
          end
          item
            Caption = '备注'
          end>
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridReport" d="LoadRanking" c="TZrURCReportGrid"/></components>'
      '<script>'
      'procedure LoadRanking;'
      'begin'
      '  gridReport.CMD := '#39'URC_RANKING'#39';'
      'end;'
      'begin'
      'end.'
      '</script></root>')
  end
end
