/*
 * Tests a typed file id and, on refusal, shows the reason and returns the focus.
 */
#include "Param0FileId.h"

#include "projectwriter/HfData2File.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>

bool fileIdAccepted(QWidget* dialog, QLineEdit* edit, const QString& prefix) {
    const QString id = edit->text();
    QString error;
    // An empty path means refusal; the root folder only serves to test the id.
    if (id.isEmpty() || !morvellattice::HfData2File::mergeFilePath(QStringLiteral("/"), prefix, id, &error).isEmpty())
        return true;
    QMessageBox::warning(dialog, QCoreApplication::translate("Param0FileId", "File ID"), error, QMessageBox::Ok);
    edit->setFocus();
    return false;
}
