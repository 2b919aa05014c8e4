# The Debian package of the Linux build: one package, vaultpry, holding
# Vaultpry, the launcher and vpry as the install rules lay them out, with the
# package's own documents under share/doc/vaultpry. scripts/package.sh runs
# CPack on this configuration:
#   cpack --config BUILD_DIR/CPackConfig.cmake -B OUTPUT_DIR
# Depends comes from dpkg-shlibdeps over the programs, plus the Qt plugins a
# window cannot show without. CPack checks the package's changelog against the
# project's version (PackagingChecks.cmake).
if(NOT (UNIX AND NOT APPLE AND VAULTPRY_GUI))
  return()
endif()

set(vaultpry_package vaultpry)
set(vaultpry_package_doc ${CMAKE_INSTALL_DATADIR}/doc/${vaultpry_package})

set(vaultpry_changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
vaultpry_gzip_file(${vaultpry_changelog} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${vaultpry_package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${vaultpry_package})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brenwick)
set(CPACK_PACKAGE_CONTACT "Brenwick <vaultpry@brenwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser, extractor and launcher for the game's archives")
set(CPACK_PACKAGE_DESCRIPTION [[
Tools for players and modders of an old Windows game whose data lives in
headerless archive files:

Vaultpry shows an archive's folder tree and copies files or whole folder
trees out of it, with a preview of texts, pictures and sounds. It never
changes an archive.

veridane-launcher switches the modification Veridane on and off in the
game's folder by renaming files, and starts the game through Wine.

vpry lists, extracts, prints and packs archives on the command line.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brenwick.example/vaultpry/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load or start at run time, which dpkg-shlibdeps cannot
# see: Qt's platform plugins (no window without them); recommended, the
# preview's further picture formats and Wine, which runs the game the
# launcher starts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, wine")

set(CPACK_VAULTPRY_CHANGELOG ${vaultpry_changelog})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)
include(CPack)
