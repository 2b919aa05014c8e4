# Read by CPack before it makes a package (CPACK_PROJECT_CONFIG_FILE): a
# package whose changelog does not start at its own version is refused, so a
# new version in project() cannot go out with the old changelog.
file(STRINGS "${CPACK_VAULTPRY_CHANGELOG}" vaultpry_changelog_top LIMIT_COUNT 1)
if(NOT vaultpry_changelog_top MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "${CPACK_VAULTPRY_CHANGELOG} starts with \"${vaultpry_changelog_top}\": "
                      "add an entry for ${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION} at its top")
endif()
