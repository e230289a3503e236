<?xml version="1.0" encoding="UTF-8"?>
<!-- The day's price alerts as a page: one row per alert with its time, the
     security (a link that opens its intraday chart in the terminal) and the
     alert text. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="GB2312" indent="yes"/>
  <xsl:template match="/">
    <html>
      <head>
        <title>当日到价提示</title>
        <style type="text/css">
          body { font-family: "SimSun", sans-serif; font-size: 12px; background: #ffffff; color: #000000; }
          table { border-collapse: collapse; }
          th, td { border: 1px solid #c0c0c0; padding: 2px 8px; }
          th { background: #e8e8e8; }
          a { color: #0000c0; }
        </style>
      </head>
      <body>
        <h3>当日到价提示</h3>
        <table>
          <tr><th>时间</th><th>代码</th><th>提示</th></tr>
          <xsl:for-each select="events/event">
            <tr>
              <td><xsl:value-of select="time"/></td>
              <td><a href="!PAGE(Minute,{symbol})"><xsl:value-of select="symbol"/></a></td>
              <td><xsl:value-of select="desc"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
