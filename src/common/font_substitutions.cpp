#include "common/font_substitutions.h"

#include <QFont>
#include <QString>

namespace zorvex {

void registerFontSubstitutions()
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    for (const char16_t* name : {u"宋体", u"新宋体", u"仿宋", u"仿宋_GB2312", u"楷体", u"楷体_GB2312", u"SimSun", u"NSimSun",
                                 u"FangSong", u"KaiTi"})
        QFont::insertSubstitution(QString::fromUtf16(name), serif);
    for (const char16_t* name : {u"黑体", u"微软雅黑", u"幼圆", u"隶书", u"SimHei", u"Microsoft YaHei"})
        QFont::insertSubstitution(QString::fromUtf16(name), sans);
}

} // namespace zorvex
