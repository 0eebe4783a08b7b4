#pragma once

#include "pages/entry_panel_layout.h"
#include "pages/page_kind.h"

#include <QList>
#include <QScrollArea>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace zorvex {

class AppDir;
class Dataset;
class OrderPostalFill;
class Prompter;

// The entry panel of the orders or senders page: one label and one edit box per field of the
// page's edit-field list, bound to the page's dataset, so typing edits the current record
// through the dataset and its hooks. Enter moves from box to box; past the last box of the last
// record the page's add command runs. The orders panel also fills postal codes, capitals and
// picture paths. Every failure is shown through the Prompter and the typed text stays.
class EntryPanel : public QScrollArea {
    Q_OBJECT
public:
    static inline const QString PhotoFilter = QStringLiteral("All *.jpg;*.jpeg;*.bmp;(*.jpg *.jpeg *.bmp)");

    EntryPanel(PageKind kind, Dataset& dataset, const AppDir& appDir, Prompter& prompter, QWidget* parent = nullptr);
    ~EntryPanel() override;

    PageKind kind() const { return m_kind; }
    // The page's add command, run by Enter past the last record.
    void setAddCommand(std::function<void()> add) { m_add = std::move(add); }
    // Orders: the postal lookups and the template's postcode field.
    void setPostalLookups(OrderPostalFill* postal, std::function<QString()> postCodeField);

    // Builds the rows from the dataset's fields and the page's edit-field list (which it only
    // reads); nothing when the dataset is not open.
    void rebuild();
    // Removes every row and hides the memo box and browse button.
    void clear();
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Shows the current record's values (the edit buffer while editing).
    void showValues();
    // Puts the cursor in the first edit box.
    void focusFirst();
    // The browse button: picks a picture and saves its path into 照片路径.
    void browsePhoto();

    const EntryPanelLayout& layout() const { return m_layout; }
    const QList<QLabel*>& labels() const { return m_labels; }
    const QList<QLineEdit*>& edits() const { return m_edits; }
    QLineEdit* editFor(const QString& field) const;
    QPlainTextEdit* memoBox() const { return m_memo; }
    QToolButton* browseButton() const { return m_browse; }

    // Texts the postal lookups read: 省市 and 县市 last confirmed with Enter, the postcode typed.
    const QString& lastShengShi() const { return m_lastShengShi; }
    const QString& lastXianShi() const { return m_lastXianShi; }
    const QString& typedPostCode() const { return m_typedPostCode; }

Q_SIGNALS:
    // The panel wrote into the current record (a lookup, the capitals, a picture path).
    void recordChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int scrollWidth() const;
    void orderTabs();
    void place();
    void typed(int row, const QString& text);
    void typedMemo();
    void postCodeTyped(const QString& text);
    void enterPressed(int row);
    // The row whose edit box the memo box stands in for, -1 when none.
    int memoRow() const;
    void enterOnLast();
    void fillPostCodeFromCity();
    void writeCapitals();
    void focusRow(int row);
    // Puts the record in edit state and sets `field`; false (with the message shown) when refused.
    bool write(const QString& field, const QVariant& value);
    bool editable();
    template <typename F> bool guarded(F&& work);

    PageKind m_kind;
    Dataset& m_dataset;
    const AppDir& m_appDir;
    Prompter& m_prompter;
    std::function<void()> m_add;
    OrderPostalFill* m_postal = nullptr;
    std::function<QString()> m_postCodeField;

    QWidget* m_canvas = nullptr;
    EntryPanelLayout m_layout;
    QList<QLabel*> m_labels;
    QList<QLineEdit*> m_edits;
    QPlainTextEdit* m_memo = nullptr;
    QToolButton* m_browse = nullptr;
    QStringList m_builtFields;
    bool m_readOnly = false;
    bool m_showing = false; // values are being shown, not typed
    bool m_writing = false; // a value is going into the record
    bool m_stale = false;   // values changed while the panel was hidden

    QString m_lastShengShi;
    QString m_lastXianShi;
    QString m_typedPostCode;
};

} // namespace zorvex
