# The zolu-registry package: the web registry (PHP), its settings, web server
# and PHP-FPM examples, the administration command and the expiry timer.
# Installed only into its own package (component "registry"); a plain
# `cmake --install` of the game leaves it out.
#
#   /usr/share/zolu-registry/{lib,bin,www}   the PHP code and the default news
#   /etc/zolu-registry/                      registry.ini, nginx-site.conf, php-fpm-pool.conf
#   /usr/sbin/zolu-registry                  schema, expire, news set/clear
#   /usr/lib/systemd/system/                 zolu-registry-expire.service and .timer
#   /var/lib/zolu-registry/                  list, news, SQLite database (made by postinst)

set(zolu_registry_src ${CMAKE_SOURCE_DIR}/tools/registry-server)
set(zolu_registry_pkg ${CMAKE_CURRENT_SOURCE_DIR}/registry)
install(FILES ${zolu_registry_src}/lib/registry.php DESTINATION share/zolu-registry/lib
        COMPONENT registry EXCLUDE_FROM_ALL)
install(FILES ${zolu_registry_src}/bin/zolu-registry.php DESTINATION share/zolu-registry/bin
        COMPONENT registry EXCLUDE_FROM_ALL)
install(FILES ${zolu_registry_src}/www/zoluforum/zolu/write.php ${zolu_registry_src}/www/zoluforum/zolu/clear.php
              ${zolu_registry_src}/www/zoluforum/zolu/newsx.txt
        DESTINATION share/zolu-registry/www/zoluforum/zolu COMPONENT registry EXCLUDE_FROM_ALL)
install(FILES ${zolu_registry_pkg}/registry.ini ${zolu_registry_pkg}/nginx-site.conf
              ${zolu_registry_pkg}/php-fpm-pool.conf
        DESTINATION /etc/zolu-registry COMPONENT registry EXCLUDE_FROM_ALL)
install(PROGRAMS ${zolu_registry_pkg}/zolu-registry DESTINATION sbin COMPONENT registry EXCLUDE_FROM_ALL)
install(FILES ${zolu_registry_pkg}/zolu-registry-expire.service ${zolu_registry_pkg}/zolu-registry-expire.timer
        DESTINATION lib/systemd/system COMPONENT registry EXCLUDE_FROM_ALL)
install(FILES ${zolu_registry_src}/README.md DESTINATION share/doc/zolu-registry
        COMPONENT registry EXCLUDE_FROM_ALL)

# Two packages from one cpack run: the game ("Unspecified", everything
# installed without a component) and the registry. Neither depends on the other.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified registry)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME zolu)
set(CPACK_DEBIAN_REGISTRY_PACKAGE_NAME zolu-registry)
set(CPACK_DEBIAN_REGISTRY_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_REGISTRY_PACKAGE_SECTION web)
set(CPACK_DEBIAN_REGISTRY_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_REGISTRY_PACKAGE_DEPENDS "php-cli, php-fpm, php-sqlite3 | php-pgsql, util-linux")
set(CPACK_DEBIAN_REGISTRY_PACKAGE_RECOMMENDS "nginx")
set(CPACK_DEBIAN_REGISTRY_PACKAGE_SUGGESTS "postgresql, php-pgsql")
set(CPACK_DEBIAN_REGISTRY_PACKAGE_CONTROL_EXTRA "${zolu_registry_pkg}/postinst;${zolu_registry_pkg}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# Each package's description starts with its own summary line; CPack would
# put the one package-wide summary before both.
set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
set(CPACK_DEBIAN_REGISTRY_DESCRIPTION
    "games registry and news server for the ZOLU card game\nThe web side of publishing ZOLU games online: hosts announce their games,\nplayers download the games list and the lobby's news. PHP under PHP-FPM\nbehind nginx, on SQLite or PostgreSQL, with an expiry timer and a command\nto create the database schema and set the news.")

if(ZOLU_BUILD_TESTS)
    # Deployed under nginx and PHP-FPM on loopback: registry/tests/RegistryDeployedTest.cpp.
    add_test(NAME packaging_registry
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/registry-package.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(packaging_registry PROPERTIES TIMEOUT 300 RESOURCE_LOCK zolu_packaging)
endif()
