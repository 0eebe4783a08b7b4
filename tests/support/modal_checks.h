#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace zorvex::test {

// Runs `checks` once the modal dialog about to open (the next exec()) runs its event loop. A
// failing QVERIFY or QCOMPARE inside returns from `checks` only, and the dialog would wait for
// a click that never comes; so after a failure every modal dialog is ended, and the test fails
// at once instead of at its time-out.
inline void whileModal(QObject* context, std::function<void()> checks)
{
    QTimer::singleShot(0, context, [checks = std::move(checks)] {
        checks();
        if (!QTest::currentTestFailed())
            return;
        // A dialog that refuses to close (a job running) is ended all the same.
        for (int guard = 0; guard < 16; ++guard) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
        }
    });
}

} // namespace zorvex::test
