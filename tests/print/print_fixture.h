#pragma once

#include "storage_fixture.h"

#include "template/template_params.h"

namespace zorvex::test {

// A seeded working folder with one order, one sender and a template "测试单" whose slots print
// 联系人, 地址 and 收 and whose postal digits print 邮政编码 6 mm apart.
struct PrintFixture {
    PrintFixture();
    TemplateParams params;
    SeededFolder folder;
    static inline const QString TemplateName = QStringLiteral("测试单");
    // Writes `params` as danju/测试单.cs.
    void saveTemplate();
};

} // namespace zorvex::test
