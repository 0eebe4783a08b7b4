/*
 * Implements the `template` command-line verb. execute picks list, dump or resave from the
 * arguments, parses a NAME for the last two, and hands off to a private handler. dump and resave
 * both resolve the record through existingParamsPath, which throws Error for an unusable name or a
 * missing file. Errors thrown by the handlers are caught in execute and turned into a failure exit
 * code. dump also reads the barcode file beside the record; a bad barcode file only adds a
 * warning, and the record is still printed.
 */
#include "template/template_command.h"

#include "barcode/barcode_sidecar.h"
#include "common/error.h"
#include "template/template_list.h"
#include "template/template_params.h"
#include "template/template_params_json.h"
#include "template/template_session.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace zorvex {

QString TemplateCommand::name() const
{
    return QStringLiteral("template");
}

QString TemplateCommand::summary() const
{
    return QStringLiteral("list templates, dump or resave a template's parameter record");
}

QString TemplateCommand::usage() const
{
    return QStringLiteral(
        "Usage: zorvex template list\n"
        "       zorvex template dump NAME\n"
        "       zorvex template resave NAME\n"
        "\n"
        "  list     the template names of the catalogue, one a line\n"
        "  dump     the parameter record danju/NAME.cs as JSON, with its barcodes\n"
        "           (danju/NAME.codes.json) under \"barcodes\"\n"
        "  resave   read danju/NAME.cs and write it back unchanged\n");
}

int TemplateCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Help is answered before the verb or NAME is parsed, so -h anywhere in the arguments prints
    // usage and returns 0.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << usage();
        return 0;
    }
    const QString action =
        CommandOptions::verb(args, {QStringLiteral("list"), QStringLiteral("dump"), QStringLiteral("resave")});
    CommandOptions grammar;
    // Only dump and resave take a NAME. args.mid(1) skips the first argument, the verb, so for
    // "dump 大田快递" the grammar sees just "大田快递".
    if (action != u"list")
        grammar.argument(QStringLiteral("NAME"));
    const CommandOptions::Parsed parsed = grammar.parse(args.mid(1));
    try {
        if (action == u"list")
            return list(appDir, out);
        if (action == u"dump")
            return dump(appDir, parsed.argument(0), out, err);
        // Any action other than list and dump reaches resave.
        return resave(appDir, parsed.argument(0), out);
    } catch (const Error& e) {
        return failed(err, e.message());
    }
}

int TemplateCommand::list(const AppDir& appDir, QTextStream& out)
{
    // Entries below the top level are not templates (they never open), so they are not listed.
    for (const QString& name : TemplateList::load(appDir).topLevelNames())
        out << name << '\n';
    return 0;
}

int TemplateCommand::dump(const AppDir& appDir, const QString& name, QTextStream& out, QTextStream& err)
{
    const QString path = existingParamsPath(appDir, name);
    const TemplateParams params = TemplateParams::fromFile(path);
    // Text that is not GBK is dumped with U+FFFD; the note names the file and fields.
    if (const QString note = params.undecodableMessage(path); !note.isEmpty())
        warn(err, note);
    QJsonObject json = TemplateParamsJson::toJson(params);
    // The barcodes beside the record, as the codes file holds them; a template without the file has none.
    int code = 0;
    // A barcode read failure is only a warning with exit code 1. The record JSON below is still
    // written, so the output stays usable.
    try {
        const BarcodeSet barcodes = BarcodeSidecar::read(BarcodeSidecar::path(appDir, name));
        // An empty set leaves out the "barcodes" key entirely rather than writing an empty array.
        if (!barcodes.isEmpty()) {
            QJsonArray elements;
            for (const BarcodeElement& element : barcodes.elements)
                elements.append(element.toJson());
            json.insert(QStringLiteral("barcodes"), elements);
        }
    } catch (const Error& e) {
        warn(err, e.message());
        code = 1;
    }
    out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    return code;
}

int TemplateCommand::resave(const AppDir& appDir, const QString& name, QTextStream& out)
{
    const QString path = existingParamsPath(appDir, name);
    // This is a full round trip through TemplateParams. fromBytes keeps only the first Size bytes,
    // so a longer file comes back cut to Size bytes.
    TemplateParams::fromFile(path).saveToFile(path);
    out << path << '\n';
    return 0;
}

QString TemplateCommand::existingParamsPath(const AppDir& appDir, const QString& name)
{
    // The name is checked before it is joined into a path, so a name containing / or .. never
    // reaches the file system. The Error it throws is reported by execute.
    TemplateList::checkName(name);
    const QString path = TemplateSession::paramsPath(appDir, name);
    if (!QFileInfo::exists(path))
        throw Error(QStringLiteral("没有单据“%1”：找不到参数文件 %2").arg(name, path));
    return path;
}

} // namespace zorvex
