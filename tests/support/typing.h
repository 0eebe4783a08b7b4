#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QtTest>

namespace zorvex::test {

// Types `text` into `widget` as a clerk does: ASCII key by key, other characters (Chinese,
// full-width forms) as an input method commits them, since QTest keys carry Latin-1 only.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128 && ch.unicode() >= 32) {
            QTest::keyClick(widget, char(ch.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

} // namespace zorvex::test
