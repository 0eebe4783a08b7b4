#pragma once

#include "common/app_dir.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "template/template_params.h"
#include "template/template_session.h"
#include "record_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// A waybill record as a user would have laid it out, over a record whose every other byte is
// non-zero (RecordFixture), so a save that touches anything else shows.
//   recipient: 1 联系人 (100, 50), 2 地址 (300, 80), 3 手机 (120, 150); postal 邮政编码 at (400, 20)
//   sender: 1 发货人 (50, 200), 2 电话 (50, 225); postal 邮编 at (300, 200)
//   capitals: 3 at (300, 230), (330, 230), (360, 230); icon (400, 10, 50 × 40), shown
//   form 230 × 127 mm: 869 × 480 px at 3.78, 460 × 254 px at 2.0 (everything lies on both)
// With `overNoise` false the rest of the record is zero bytes, as a record the program made
// from scratch (for pictures, where slots past the counts must not show noise).
inline zorvex::TemplateParams sampleRecord(bool overNoise = true)
{
    using namespace zorvex;
    TemplateParams r = overNoise ? TemplateParams::fromBytes(RecordFixture().bytes, QStringLiteral("fixture"))
                                 : TemplateParams();
    const auto font = [](int size, int red, int green, int blue) {
        return FontSpec{QStringLiteral("宋体"), size, red, green, blue};
    };
    r.setFormLength(2300);
    r.setFormHeight(1270);
    r.setSxrCount(3);
    const QStringList recipient = {QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("手机")};
    const QList<SlotPos> recipientPos = {{100, 50}, {300, 80}, {120, 150}};
    for (int n = 1; n <= 3; ++n) {
        r.setSxrField(n, recipient[n - 1]);
        r.setSxrPos(n, recipientPos[n - 1]);
        r.setSxrFont(n, font(10, 10 * n, 20, 30));
        r.setSxrWrap(n, {200, 10});
    }
    r.setFxrCount(2);
    r.setFxrField(1, QStringLiteral("发货人"));
    r.setFxrPos(1, {50, 200});
    r.setFxrFont(1, font(10, 0, 0, 0));
    r.setFxrWrap(1, {200, 4});
    r.setFxrField(2, QStringLiteral("电话"));
    r.setFxrPos(2, {50, 225});
    r.setFxrFont(2, font(9, 0, 0, 255));
    r.setFxrWrap(2, {200, 0});
    r.setSxrPost(PostGroup{400, 20, QStringLiteral("邮政编码"), font(12, 200, 0, 0)});
    r.setSxrPostSpacing(60);
    r.setFxrPost(PostGroup{300, 200, QStringLiteral("邮编"), font(12, 0, 0, 0)});
    r.setFxrPostSpacing(40);
    r.setCapitalCount(3);
    for (int k = 1; k <= 3; ++k) {
        r.setCapitalPos(k, {270 + 30 * k, 230});
        r.setCapitalFont(k, font(12, 0, 0, 0));
    }
    r.setAmountBoxFont(font(12, 0, 0, 0));
    r.setAmountBoxX(100);
    r.setAmountBoxY(240);
    r.setAmountBoxSpacing(50);
    r.setIconShown(true);
    r.setIconBounds(400, 10, 50, 40);
    r.setNoteCount(0);
    r.setOffsetX(0);
    r.setOffsetY(0);
    r.setFeedDirection(0);
    r.setAutoSetPrinter(false);
    return r;
}

// The offsets where two records differ, for failure messages ("" when they are equal).
inline QByteArray differingOffsets(const QByteArray& a, const QByteArray& b)
{
    QByteArray out = a.size() == b.size() ? QByteArray() : QByteArray("sizes differ ");
    for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            out += QByteArray::number(i) + ' ';
    }
    return out;
}
#define COMPARE_RECORD(actual, expected) \
    QVERIFY2(differingOffsets((actual), (expected)).isEmpty(), differingOffsets((actual), (expected)).constData())

// A working folder with danju/, a session, a prompter and a form editor over them.
struct DesignerFixture {
    QTemporaryDir dir;
    zorvex::AppDir appDir{dir.path()};
    zorvex::TemplateSession session{appDir};
    zorvex::ScriptedPrompter prompter;
    zorvex::FormEditor editor{session, prompter};

    DesignerFixture() { QDir(dir.path()).mkpath(QStringLiteral("danju")); }

    QString csPath(const QString& name) const { return session.paramsPath(name); }
    void write(const QString& name, const zorvex::TemplateParams& record) const { record.saveToFile(csPath(name)); }
    bool writePicture(const QString& name, QSize size = QSize(600, 400)) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(250, 240, 220));
        return picture.save(session.picturePath(name), "JPG");
    }
    // Opens `name` as a click in the catalogue does, and builds the form.
    void open(const QString& name)
    {
        session.open(name);
        editor.rebuild();
    }
    QByteArray fileBytes(const QString& name) const
    {
        QFile file(csPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    const zorvex::FormElement& element(zorvex::ElementKind kind, int index = 1) const
    {
        return editor.model().element({kind, index});
    }
    // A whole drag through the editor: press inside the element at `grab`, move by `by` in steps.
    void drag(zorvex::ElementKind kind, int index, QPoint by, QPoint grab = QPoint(3, 3), int steps = 3)
    {
        const QPoint start = element(kind, index).pos + grab;
        editor.press({kind, index}, start);
        for (int i = 1; i <= steps; ++i)
            editor.dragTo(start + by * i / steps);
        editor.release();
    }
};
