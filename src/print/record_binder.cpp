/*
 * Copies the current order and sender records onto the form's elements. bind fixes the date parts
 * once, then binds orders (capital boxes, postal digits, slots, amount cells) and senders, runs
 * the line wrap over both, and last lets the address lookup fill a missing postal code. Each step
 * may overwrite earlier text, so the order matters. Refusals from the amount fillers are
 * collected, stripped of empties and duplicates, and returned joined by newlines.
 */
#include "print/record_binder.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/number_format.h"
#include "form/form_model.h"
#include "print/amount_cells.h"
#include "print/capital_amount.h"
#include "print/line_wrap.h"
#include "storage/dataset.h"
#include "template/template_params.h"

#include <QFileInfo>
#include <QImageReader>

namespace zorvex {

namespace {

struct DateParts {
    QString year, month, day, hour, minute;
};

// Month and day are zero-padded to two digits; year, hour and minute are not, so month 3 gives
// "03" but minute 5 gives "5".
DateParts dateParts(const QDateTime& now)
{
    return {QString::number(now.date().year()), QStringLiteral("%1").arg(now.date().month(), 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(now.date().day(), 2, 10, QLatin1Char('0')), QString::number(now.time().hour()),
            QString::number(now.time().minute())};
}

// The date rows of a slot named 年, 月, 日, 时 or 分 (names compared exactly); nullopt otherwise.
std::optional<QString> datePart(const QString& field, const DateParts& parts)
{
    if (field == u"年") return parts.year;
    if (field == u"月") return parts.month;
    if (field == u"日") return parts.day;
    if (field == u"时") return parts.hour;
    if (field == u"分") return parts.minute;
    return std::nullopt;
}

// A null value gives an empty string rather than whatever the variant would convert to.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString textOf(const Dataset& data, const QString& field)
{
    return textOf(data.value(field));
}

// The picture a 照片路径 value names; a missing or unreadable file gives tbkong.jpg, and a
// missing tbkong.jpg an empty icon, so no other order's picture is ever printed.
QImage iconPicture(const QString& path, const AppDir& appDir)
{
    // Only a regular file is read; a file that exists but fails to decode also falls through to
    // the placeholder.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    QImageReader placeholder(appDir.path(QStringLiteral("tbkong.jpg")));
    return placeholder.read();
}

QString joinedText(int list, const Dataset& orders, const AppDir& appDir)
{
    // N picks set/连续N.dat; when that file is missing the result is empty text, not an error.
    const QString relative = QStringLiteral("set/连续%1.dat").arg(list);
    const QString path = appDir.path(relative);
    if (!QFileInfo::exists(path))
        return {};
    QString text;
    for (const QString& line : GbkText::readLines(path)) {
        // A line 空格 adds one space; every other line must name an order column, otherwise binding
        // stops with an Error.
        if (line == u"空格") {
            text += u' ';
        } else {
            if (!orders.hasField(line))
                throw Error(QStringLiteral("连接文件 %1 中的字段“%2”在订单表中不存在。").arg(relative, line));
            text += textOf(orders, line);
        }
    }
    return text;
}

// Only a code of exactly six characters is spread one character per box; any other length blanks
// every box that exists, so "12345" prints nothing unless it was zero-filled first.
void fillDigits(FormModel& form, ElementKind kind, const QString& code)
{
    for (int k = 1; k <= 6; ++k) {
        if (form.contains({kind, k}))
            form.setText({kind, k}, code.size() == 6 ? QString(code.at(k - 1)) : QString());
    }
}

// The join-list number (1 to 3) a field 连续1 … 连续3 names, or 0.
int joinedListOf(const QString& field)
{
    // The third character is read as a digit: "连续2" gives 2, while "连续9" or a non-digit gives 0.
    if (field.size() != 3 || !field.startsWith(u"连续"))
        return 0;
    const int list = field.at(2).unicode() - u'0';
    return list >= 1 && list <= 3 ? list : 0;
}

// Binds one recipient slot. The field value goes in first; later steps override it with the date
// part, the formatted currency, the note move, the 收 default, the label number or the join text,
// whichever applies.
void bindRecipientSlot(FormModel& form, const TemplateParams& params, const BindingSources& sources,
                       const DateParts& parts, int n)
{
    const Dataset& orders = *sources.orders;
    const ElementId id{ElementKind::RecipientSlot, n};
    if (!form.contains(id))
        return;
    const QString field = params.sxrField(n);
    // The field is looked up once: a batch binds every slot of every form.
    const int index = orders.fieldIndex(field);
    if (index < 0)
        return; // a slot made for another table keeps what it shows
    const QVariant value = orders.value(index);
    // A picture-path slot shows no text; its path becomes Icon 1's picture when the form has that
    // icon.
    if (field == u"照片路径") {
        form.setText(id, QString());
        if (form.contains({ElementKind::Icon, 1}))
            form.setImage({ElementKind::Icon, 1}, iconPicture(textOf(value), sources.appDir));
    } else {
        form.setText(id, textOf(value));
    }
    if (const auto part = datePart(field, parts))
        form.setText(id, *part);
    const FieldType type = orders.fields().at(index).type;
    // Currency is reformatted only when conversion succeeds and the value is not null; otherwise
    // the plain text stays.
    if (!sources.serverMode && type == FieldType::Currency) {
        bool ok = false;
        const double amount = value.toDouble(&ok);
        if (ok && !value.isNull())
            form.setText(id, formatThousandsDot00(amount));
    }
    // A memo 备注 moves to Note 1 and its slot is blanked, but only when the form has at least one
    // note.
    if (field == u"备注" && type == FieldType::Memo && form.count(ElementKind::Note) > 0) {
        form.setText({ElementKind::Note, 1}, textOf(value));
        form.setText(id, QString());
    }
    // Only slot 2 honours the 右齐 alignment setting.
    if (n == 2 && params.sxrAlign(2) == u"右齐")
        form.placeAtAnchor(id);
    // The 收 slot falls back to the literal 收 when the record leaves it empty.
    if (field == u"收" && form.element(id).text.isEmpty())
        form.setText(id, QStringLiteral("收"));
    if (field == u"标签序号")
        form.setText(id, QStringLiteral("01"));
    // A join list replaces whatever the field value put in the slot.
    if (const int list = joinedListOf(field))
        form.setText(id, joinedText(list, orders, sources.appDir));
}

const QString AmountField = QStringLiteral("金额小写");

// Capital boxes are filled before the slots, and the amount cells after them. The cells get
// nullopt when the table has no amount column, and the capital boxes are then left alone.
void bindOrders(FormModel& form, const TemplateParams& params, const BindingSources& sources, const DateParts& parts,
                QStringList& refusals)
{
    const Dataset& orders = *sources.orders;
    const bool hasAmount = orders.hasField(AmountField);
    if (hasAmount)
        refusals.append(CapitalAmount::fillBoxes(form, textOf(orders, AmountField)));
    const QString postField = params.sxrPost().fieldName;
    if (!postField.isEmpty() && form.contains({ElementKind::RecipientPostDigit, 1})) {
        // A postal field the table lacks empties the boxes: the placeholders or another
        // order's code must never reach the paper.
        QString code = orders.hasField(postField) ? textOf(orders, postField) : QString();
        // Zero-fill applies only to codes of three to five characters: "1234" becomes "001234",
        // while a one- or two-character code stays as it is and blanks the boxes.
        if (params.postZeroFill() && code.size() > 2 && code.size() < 6)
            code = code.rightJustified(6, u'0');
        fillDigits(form, ElementKind::RecipientPostDigit, code);
    }
    for (int n = 1; n <= params.sxrSlotsInUse(); ++n)
        bindRecipientSlot(form, params, sources, parts, n);
    refusals.append(AmountCells::fill(form, params, hasAmount ? std::optional<QString>(textOf(orders, AmountField))
                                                              : std::nullopt));
}

// Unlike the order side, a sender slot or postal field naming a missing column throws, which stops
// binding of everything after it.
void bindSenders(FormModel& form, const TemplateParams& params, const BindingSources& sources, const DateParts& parts)
{
    const Dataset& senders = *sources.senders;
    const auto senderText = [&](const QString& field) {
        if (!senders.hasField(field))
            throw Error(QStringLiteral("字段“%1”在卖家数据表中不存在。").arg(field));
        return textOf(senders, field);
    };
    const QString postField = params.fxrPost().fieldName;
    if (!postField.isEmpty() && form.contains({ElementKind::SenderPostDigit, 1}))
        fillDigits(form, ElementKind::SenderPostDigit, senderText(postField));
    for (int n = 1; n <= params.fxrSlotsInUse(); ++n) {
        const ElementId id{ElementKind::SenderSlot, n};
        if (!form.contains(id))
            continue;
        const QString field = params.fxrField(n);
        form.setText(id, senderText(field));
        if (const auto part = datePart(field, parts))
            form.setText(id, *part);
    }
}

} // namespace

QString RecordBinder::bind(FormModel& form, const TemplateParams& params, const BindingSources& sources)
{
    // An invalid now means the time is read here, once, so every slot in this call shows the same
    // date.
    const DateParts parts = dateParts(sources.now.isValid() ? sources.now : QDateTime::currentDateTime());
    // A closed dataset is treated the same as an absent one.
    const bool ordersOpen = sources.orders && sources.orders->isOpen();
    const bool sendersOpen = sources.senders && sources.senders->isOpen();
    QStringList refusals;
    if (ordersOpen)
        bindOrders(form, params, sources, parts, refusals);
    if (sendersOpen)
        bindSenders(form, params, sources, parts);
    // The wrap also hides second lines that hold a single space.
    LineWrap::wrapAll(form, params, ordersOpen ? sources.orders->fieldNames() : QStringList(),
                      [&](const QString& field) -> std::optional<QString> {
                          // Sender fields reach the wrap only when the senders table is open and
                          // has the column; otherwise the wrap gets nullopt.
                          if (!sendersOpen || !sources.senders->hasField(field))
                              return std::nullopt;
                          return textOf(*sources.senders, field);
                      });
    // Last, an order without a code shows the one its address gives (never zero-filled).
    if (ordersOpen && sources.addressPostCode && form.contains({ElementKind::RecipientPostDigit, 1})) {
        // This runs after the slots and the wrap, and the digits change only when the lookup
        // returns a code.
        if (const std::optional<QString> code = sources.addressPostCode(*sources.orders, params.sxrPost().fieldName))
            fillDigits(form, ElementKind::RecipientPostDigit, *code);
    }
    // Each filler appends an empty string when it accepts the amount; removing those leaves only
    // real refusals.
    refusals.removeAll(QString());
    // The capital boxes and the amount cells refuse the same amount in the same words: say it once.
    refusals.removeDuplicates();
    // An empty list joins to an empty text, which tells the caller the record may be printed.
    return refusals.join(QLatin1Char('\n'));
}

} // namespace zorvex
