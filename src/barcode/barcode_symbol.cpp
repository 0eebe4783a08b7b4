#include "barcode/barcode_symbol.h"

#include <QMutex>

#include <zint.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace zorvex {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

constexpr int QrEccMedium = 2; // about 15% of the symbol may be lost
constexpr int Utf8Eci = 26;

bool isAscii(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// libzint keeps the modules of each row packed eight to a byte, least significant bit first.
bool isDark(const zint_symbol& symbol, int row, int column)
{
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

BarcodeRefusal refusal(BarcodeType type, int error)
{
    const QString name = type == BarcodeType::Qr ? QStringLiteral("二维码") : QStringLiteral("Code 128 条码");
    if (error == ZINT_ERROR_TOO_LONG)
        return {QStringLiteral("内容太长，%1放不下").arg(name)};
    if (error == ZINT_ERROR_INVALID_DATA)
        return {QStringLiteral("内容含有%1不能表示的字符").arg(name)};
    return {QStringLiteral("%1无法生成（错误 %2）").arg(name).arg(error)};
}

using Encoded = std::variant<BarcodeSymbol, BarcodeRefusal>;

Encoded encodeAfresh(BarcodeType type, const QString& value);

// The symbols encoded last, so a fixed text (a shop page's QR code on every label) or a record
// printed in several copies is encoded once instead of for every form: libzint's QR encoding
// scores all eight masks and is the larger part of a coded label's time.
class RecentCodes {
public:
    std::optional<Encoded> find(BarcodeType type, const QString& value)
    {
        const QMutexLocker lock(&m_mutex);
        for (Entry& entry : m_entries) {
            if (entry.lastUse != 0 && entry.type == type && entry.value == value) {
                entry.lastUse = ++m_clock;
                return entry.encoded;
            }
        }
        return std::nullopt;
    }
    // Replaces the entry used longest ago, so a value asked for on every form stays.
    void keep(BarcodeType type, const QString& value, const Encoded& encoded)
    {
        const QMutexLocker lock(&m_mutex);
        Entry& oldest = *std::min_element(m_entries.begin(), m_entries.end(),
                                          [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        oldest = Entry{++m_clock, type, value, encoded};
    }

private:
    struct Entry {
        quint64 lastUse = 0; // 0: never filled
        BarcodeType type = BarcodeType::Code128;
        QString value;
        Encoded encoded;
    };
    QMutex m_mutex;
    std::array<Entry, 8> m_entries;
    quint64 m_clock = 0;
};

} // namespace

std::variant<BarcodeSymbol, BarcodeRefusal> BarcodeEncoder::encode(BarcodeType type, const QString& value)
{
    static RecentCodes recent;
    if (std::optional<Encoded> known = recent.find(type, value))
        return *std::move(known);
    Encoded encoded = encodeAfresh(type, value);
    // Refusals are not kept: one may come from a failed allocation rather than from the value.
    if (std::holds_alternative<BarcodeSymbol>(encoded))
        recent.keep(type, value, encoded);
    return encoded;
}

namespace {

Encoded encodeAfresh(BarcodeType type, const QString& value)
{
    if (value.isEmpty())
        return BarcodeRefusal{QStringLiteral("内容为空")};
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return BarcodeRefusal{QStringLiteral("条码库无法分配内存")};
    symbol->symbology = type == BarcodeType::Qr ? BARCODE_QRCODE : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    if (type == BarcodeType::Qr) {
        symbol->option_1 = QrEccMedium;
        if (!isAscii(value))
            symbol->eci = Utf8Eci;
    }
    const QByteArray utf8 = value.toUtf8();
    const int error = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    if (error >= ZINT_ERROR)
        return refusal(type, error);

    BarcodeSymbol result;
    result.type = type;
    result.columns = symbol->width;
    result.rows = type == BarcodeType::Qr ? symbol->rows : 1;
    result.text = value;
    // Dark runs of each row; a run that repeats one of the row above grows that rectangle
    // downwards, so a QR code is a few hundred rectangles rather than a thousand modules. Both
    // rows' runs are in column order, so one pass over the row above finds the repeats.
    struct Run {
        int x, width;
        qsizetype rect; // its rectangle in result.dark
    };
    std::vector<Run> above;
    std::vector<Run> row;
    result.dark.reserve(result.type == BarcodeType::Qr ? result.columns * 4 : result.columns / 2);
    for (int y = 0; y < result.rows; ++y) {
        row.clear();
        auto candidate = above.cbegin();
        for (int x = 0; x < result.columns;) {
            if (!isDark(*symbol, y, x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < result.columns && isDark(*symbol, y, x))
                ++x;
            while (candidate != above.cend() && candidate->x < start)
                ++candidate;
            if (candidate != above.cend() && candidate->x == start && candidate->width == x - start) {
                QRect& grown = result.dark[candidate->rect];
                grown.setHeight(grown.height() + 1);
                row.push_back(*candidate);
            } else {
                row.push_back(Run{start, x - start, result.dark.size()});
                result.dark.append(QRect(start, y, x - start, 1));
            }
        }
        std::swap(above, row);
    }
    return result;
}

} // namespace

} // namespace zorvex
