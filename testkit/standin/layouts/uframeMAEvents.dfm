object frmMAEvents: TfrmMAEvents
  Width = 900
  Height = 420
  object gridReport: TZrURCReportGrid
    Align = alClient
    ShowBandCaption = True
    Bands = <
      item
        Caption = '证券'
        Fixed = True
        Columns = <
          item
            Caption = '序号'
            ColumnType = wctSeqNo
          end
          item
            Caption = '代码'
            ColumnName = 'ZELMCODE'
            ColumnType = wctZelmCode
          end
          item
            Caption = '简称'
            ColumnName = 'STOCKNAME'
          end>
      end
      item
        Caption = '并购事件'
        Columns = <
          item
            Caption = '公告日期'
            ColumnName = 'NOTICEDATE'
          end
          item
            Caption = '事件类型'
            ColumnName = 'EVENTTYPE'
          end
          item
            Caption = '交易金额(万元)'
            ColumnName = 'DEALAMOUNT'
            DataFormat = '#,##0.00'
          end
          item
            Caption = '交易股数(万股)'
            ColumnName = 'DEALSHARES'
          end
          item
            Caption = '进度(%)'
            ColumnName = 'PROGRESS'
          end
          item
            Caption = '已完成'
            ColumnName = 'FINISHED'
          end
          item
            Caption = '事件说明'
            ColumnName = 'DETAIL'
          end
          item
            Caption = '公告链接'
            ColumnName = 'NOTICEURL'
            ColumnType = wctURL
          end>
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><c n="gridReport" d="LoadEvents" c="TZrURCReportGrid"/></components>'
      '<script>'
      'procedure LoadEvents;'
      'begin'
      '  gridReport.CMD := '#39'URC_MAEVENTS'#39';'
      'end;'
      'begin'
      'end.'
      '</script></root>')
  end
end
