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
