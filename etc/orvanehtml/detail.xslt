<?xml version="1.0" encoding="UTF-8"?>
<!-- The day's institution views of Filedetail_6004.xml, as a table the home
     page moves into its "ifDetail" place. Texts are written escaped. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no" omit-xml-declaration="yes"/>
  <xsl:template match="/FileDetail">
    <table>
      <tr><th>时间</th><th>代码</th><th>机构</th><th>评级</th><th>标题</th><th>摘要</th></tr>
      <xsl:for-each select="Item">
        <tr>
          <td><xsl:value-of select="@time"/></td>
          <td><xsl:value-of select="@code"/></td>
          <td><xsl:value-of select="@writer"/></td>
          <td><xsl:value-of select="@view"/></td>
          <td><xsl:value-of select="@title"/></td>
          <td><xsl:value-of select="@summary"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>
</xsl:stylesheet>
