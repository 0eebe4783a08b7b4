# `cpack -G DEB` builds a Debian package of what `cmake --install` installs.
# Library dependencies come from dpkg-shlibdeps; the list below holds what it cannot see:
# plugins and data files that Qt loads at run time.
set(CPACK_PACKAGE_NAME zorvex)
set(CPACK_PACKAGE_VENDOR "Zorvex")
set(CPACK_PACKAGE_CONTACT "Zorvex maintainers <maintainers@users.noreply.c-seed-3bb755dc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web shop orders printed onto courier waybills")
set(CPACK_PACKAGE_DESCRIPTION
  "Zorvex keeps an online shop's orders, senders, a log of every printed
form and a national postal-code table, imports the marketplace's order
report (CSV), places an order's fields over a scanned picture of a
pre-printed courier waybill and prints orders onto those forms on an
ordinary office printer, one at a time or in batches.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zorvex)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  # SQL drivers: the embedded databases (SQLite) and the shared order server (PostgreSQL).
  "libqt6sql6-sqlite, libqt6sql6-psql, "
  # Chinese faces behind the stored Windows face names (宋体, 黑体, 楷体 ...).
  "fonts-noto-cjk, fonts-arphic-uming, fonts-arphic-ukai, fonts-wqy-zenhei, fonts-wqy-microhei, "
  # Chinese texts of Qt's own dialogs.
  "qt6-translations-l10n, "
  # Encodes the barcodes and QR codes on forms and labels.
  "libzint2.11, "
  # Reads the Access databases of a shop folder being migrated.
  "mdbtools")
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS})
# Control files with the permissions Debian requires (0644 for md5sums and the like).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
