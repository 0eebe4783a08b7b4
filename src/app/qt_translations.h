#pragma once

class QCoreApplication;

namespace zorvex {

// Installs Qt's own Chinese translations on `app`, so file dialogs, standard buttons and the
// print dialog speak the program's language. The file comes from Qt's translations folder
// (Debian qt6-translations-l10n); `app` owns the translator. Returns false and changes nothing
// when the file is missing.
bool installQtTranslations(QCoreApplication& app);

} // namespace zorvex
