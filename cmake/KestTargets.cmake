# Helpers shared by the libraries, programs and tests.

# A slim precompiled header of the specific Qt headers we use: the module-wide
# headers made builds slower on these machines.
set(KEST_CORE_PCH <QString> <QStringList> <QList> <QHash> <QDate> <QDateTime> <QVariant> <QByteArray> <optional> <vector> <memory> <functional>)
set(KEST_WIDGETS_PCH ${KEST_CORE_PCH} <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QBoxLayout> <QGridLayout> <QMessageBox>)

function(kest_use_core_pch target)
  target_precompile_headers(${target} PRIVATE ${KEST_CORE_PCH})
endfunction()

function(kest_use_widgets_pch target)
  target_precompile_headers(${target} PRIVATE ${KEST_WIDGETS_PCH})
endfunction()

# The automatic moc step of CMake 3.25 under Ninja does not notice sources
# added since it last ran: when the list of sources changes, its stamp goes,
# so that it runs again.
function(kest_rerun_moc_on_new_sources target)
  get_target_property(sources ${target} SOURCES)
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}-sources.txt)
  set(previous "")
  if(EXISTS ${list})
    file(READ ${list} previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  file(CONFIGURE OUTPUT ${list} CONTENT "${sources}")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${list})
endfunction()
