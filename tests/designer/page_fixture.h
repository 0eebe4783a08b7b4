/*
 * Builds the template page with a designer controller inside it, over a temporary working folder
 * that holds one template, 京城快递, as a record file and a plain background picture. Members are
 * initialised in declaration order, so the folder, app directory, session, prompter, catalogue and
 * page all exist before the controller that is handed them. The constructor writes both files and
 * wires four actions into the controller. It then shows the page and opens the template through
 * the catalogue. Tests reach the model, canvas view and panel through the controller.
 */
#pragma once

#include "common/prompter.h"
#include "designer/ui/designer_controller.h"
#include "designer/ui/designer_panel.h"
#include "designer/ui/form_canvas_view.h"
#include "designer_fixture.h"
#include "template/template_catalogue.h"
#include "template/ui/template_page.h"

#include <QAction>
#include <QCoreApplication>

#include <memory>

namespace zorvex::test {

// The template page with the designer in it, over a working folder holding "京城快递" (record
// and background picture); the template is open.
struct PageFixture {
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    TemplateSession session{appDir};
    ScriptedPrompter prompter;
    TemplateCatalogue catalogue{session, prompter};
    TemplatePage page{session, catalogue};
    QAction defineRecipient{QStringLiteral("定义买家打印内容")};
    QAction saveData{QStringLiteral("保存数据")};
    QAction autoSetPrinter{QStringLiteral("自动设置打印机")};
    QAction postZeroFill{QStringLiteral("邮政编码自动补0")};
    // The controller reads these order fields through a lambda that returns this member each time
    // it is called, so a test can change the list after construction; the sender fields are fixed.
    QStringList orderFields = {QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("手机"),
                               QStringLiteral("邮政编码"), QStringLiteral("金额小写")};
    std::unique_ptr<DesignerController> designer;

    // The default is the zero-padded record, so slots past the counts show no noise on the
    // picture.
    explicit PageFixture(const TemplateParams& record = sampleRecord(false))
    {
        QDir(dir.path()).mkpath(QStringLiteral("danju"));
        record.saveToFile(session.paramsPath(QStringLiteral("京城快递")));
        QImage picture(800, 460, QImage::Format_RGB32);
        picture.fill(QColor(255, 236, 210));
        picture.save(session.picturePath(QStringLiteral("京城快递")), "JPG");
        // The controller receives autoSetPrinter as checkable and postZeroFill as disabled.
        autoSetPrinter.setCheckable(true);
        DesignerController::Actions actions;
        actions.defineRecipientContent = &defineRecipient;
        actions.saveData = &saveData;
        actions.autoSetPrinter = &autoSetPrinter;
        postZeroFill.setEnabled(false);
        actions.postZeroFill = &postZeroFill;
        // The controller is built last, in the body, once every part it refers to exists.
        designer = std::make_unique<DesignerController>(
            DesignerController::Parts{session, catalogue, page, prompter, [this] { return orderFields; },
                                      [] { return QStringList{QStringLiteral("发货人"), QStringLiteral("电话")}; }},
            actions);
        page.resize(1280, 860);
        page.show();
        catalogue.select(1); // 京城快递 in the built-in list
        // Opening goes through the catalogue as a user's choice would, and processEvents lets
        // queued work from show and open run before a test starts.
        catalogue.openSelected();
        QCoreApplication::processEvents();
    }
    FormModel& model() { return designer->model(); }
    FormCanvasView* view() { return designer->view(); }
    DesignerPanel* panel() { return designer->panel(); }
};

} // namespace zorvex::test
