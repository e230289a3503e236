<?xml version="1.0" encoding="UTF-8"?>
<!-- The research home page of one day: the day's main-force picks from
     FileList_6004.xml (or the message of error.xml), a selector of the last
     trading days (filled by fillDate from dstr) and the place "ifDetail" that
     receives the day's views. Every text of the file is written escaped. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:template match="/FileList">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title><xsl:value-of select="@title"/></title>
        <style type="text/css">
          body { font-family: sans-serif; font-size: 13px; margin: 8px; background: #ffffff; color: #202020; }
          h1 { font-size: 18px; color: #b00000; margin: 4px 0 8px 0; }
          table { border-collapse: collapse; width: 100%; }
          th { background: #f0e4c8; font-weight: bold; padding: 4px; border: 1px solid #d8c8a0; }
          td { padding: 3px 4px; border: 1px solid #e0d8c0; }
          .up { color: #d00000; } .down { color: #008000; } .kept { color: #404040; }
          .error { color: #b00000; font-size: 15px; padding: 24px; }
          #bar { margin-bottom: 8px; }
        </style>
        <script language="javascript">
          function fillDate(current) {
            var sel = document.getElementById("selDate");
            if (!sel || typeof dstr == "undefined") return;
            var days = dstr.split(",");
            for (var i = 0; i &lt; days.length; i++) {
              var d = days[i];
              if (d.length != 8) continue;
              var o = document.createElement("option");
              o.value = d;
              o.text = d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
              if (d == current) o.selected = true;
              sel.appendChild(o);
            }
          }
          function goDate(sel) {
            var d = sel.options[sel.selectedIndex].value;
            window.location.href = "!PAGE['" + d + "',date]";
          }
        </script>
      </head>
      <body>
        <h1><xsl:value-of select="@title"/></h1>
        <div id="bar">交易日：<select id="selDate" onchange="goDate(this)"></select></div>
        <xsl:choose>
          <xsl:when test="@error">
            <div class="error"><xsl:value-of select="@error"/></div>
          </xsl:when>
          <xsl:otherwise>
            <table>
              <tr><th>代码</th><th>名称</th><th>观点</th><th>机构数</th><th>目标价</th><th>最新机构</th><th>标题</th></tr>
              <xsl:for-each select="Item">
                <tr>
                  <td><xsl:value-of select="@code"/></td>
                  <td><xsl:value-of select="@name"/></td>
                  <td>
                    <xsl:attribute name="class"><xsl:value-of select="@trend"/></xsl:attribute>
                    <xsl:value-of select="@view"/>
                  </td>
                  <td><xsl:value-of select="@count"/></td>
                  <td><xsl:value-of select="@price"/></td>
                  <td><xsl:value-of select="@writer"/></td>
                  <td><xsl:value-of select="@title"/></td>
                </tr>
              </xsl:for-each>
            </table>
          </xsl:otherwise>
        </xsl:choose>
        <h1>机构观点</h1>
        <div id="ifDetail"></div>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
