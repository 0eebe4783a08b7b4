#pragma once

#include "import/column_synonyms.h"
#include "import/csv_folder.h"
#include "import/csv_table.h"
#include "import/import_mapping.h"

#include <QDialog>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;

namespace zorvex {

class CsvTableModel;
class DataModule;
class ImportWorker;
class Prompter;

// The import window: the order table's standard items on the left, the pairing of the chosen
// CSV table's columns with item numbers beside them, the table list and a preview on the right.
// Boxes paired through a known marketplace name are marked blue, guesses yellow. When the same
// header was imported before, its pairing is offered first ("使用上次的对应关系", ticked);
// unticking it goes back to the automatic pairing. A committed import's pairing is remembered.
// The first table is loaded once each time the window is shown; its own messages never reload
// it. The import runs on this thread and lets events through between batches of rows, so the
// counter moves and the cancel button works; the window cannot be closed meanwhile.
class ImportWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("导入淘宝订单数据文件");
    static inline const QString NoTableMessage = QStringLiteral("请先选择表文件！");
    static inline const QString HintText = QStringLiteral("提示：选择数据表后，软件自动填写对应号，如有遗漏，请手工对应！！！");

    ImportWindow(DataModule& data, CsvFolder folder, Prompter& prompter, QWidget* parent = nullptr);
    ~ImportWindow() override;

    // A click in the table list: loads the table and runs the automatic pairing.
    void loadTable(const QString& table);
    // The "导入数据" button.
    void startImport();
    void requestCancel();

    bool isImporting() const { return m_importing; }
    const ImportMapping& mapping() const { return m_mapping; }
    const CsvTable* table() const { return m_table.get(); }
    QListWidget* tableList() const { return m_tableList; }
    QLineEdit* box(int row) const { return m_boxes.value(row); }
    QLineEdit* countBox() const { return m_countBox; }
    // Ticked while the remembered pairing is shown; hidden when none is offered.
    QCheckBox* rememberedBox() const { return m_rememberedBox; }
    QTableView* preview() const { return m_preview; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* backButton() const { return m_backButton; }
    QString counterText() const;
    QString notesText() const;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildItems(QGroupBox* group);
    QWidget* buildRightSide();
    void loadFirstTable();
    void clearTable();
    void buildRows();
    void markBox(int row);
    void useRemembered(bool use);
    void showNotes();
    void setImporting(bool importing);
    void showProgress(int done, int total);
    void importFinished(const QString& message);

    DataModule& m_data;
    CsvFolder m_folder;
    Prompter& m_prompter;
    std::unique_ptr<CsvTable> m_table;
    // Declared after the table it reads, so it is gone before the table is.
    std::unique_ptr<ImportWorker> m_worker;
    ImportMapping m_mapping;
    ColumnSynonyms::Loaded m_synonyms;
    ImportMapping m_automatic;
    std::optional<ImportMapping> m_remembered;
    bool m_shownOnce = false;
    bool m_importing = false;

    QListWidget* m_tableList = nullptr;
    QLineEdit* m_countBox = nullptr;
    QLabel* m_previewCaption = nullptr;
    QTableView* m_preview = nullptr;
    CsvTableModel* m_model = nullptr;
    QWidget* m_rowsContent = nullptr;
    QList<QLineEdit*> m_boxes;
    QCheckBox* m_rememberedBox = nullptr;
    QLabel* m_notes = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusFolder = nullptr;
    QLabel* m_statusCounter = nullptr;
};

} // namespace zorvex
