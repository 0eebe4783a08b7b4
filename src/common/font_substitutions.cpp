#include "common/font_substitutions.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace zorvex {

void registerFontSubstitutions()
{
    // Each stored name gets a face whose PDF text layer gives the printed text back exactly
    // (digits inside Latin text, CJK as the ideographs, not Kangxi radicals), then Noto CJK
    // where those are not installed: Noto draws right but its text layer loses both.
    const QStringList song = {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")};
    const QStringList kai = {QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")};
    const QStringList hei = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Micro Hei"),
                             QStringLiteral("Noto Sans CJK SC")};
    const QStringList yaHei = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
                               QStringLiteral("Noto Sans CJK SC")};
    for (const char16_t* name : {u"宋体", u"新宋体", u"仿宋", u"仿宋_GB2312", u"SimSun", u"NSimSun", u"FangSong"})
        QFont::insertSubstitutions(QString::fromUtf16(name), song);
    for (const char16_t* name : {u"楷体", u"楷体_GB2312", u"KaiTi"})
        QFont::insertSubstitutions(QString::fromUtf16(name), kai);
    for (const char16_t* name : {u"黑体", u"幼圆", u"隶书", u"SimHei"})
        QFont::insertSubstitutions(QString::fromUtf16(name), hei);
    for (const char16_t* name : {u"微软雅黑", u"Microsoft YaHei"})
        QFont::insertSubstitutions(QString::fromUtf16(name), yaHei);
}

} // namespace zorvex
