/*
 * Checks a book path given as an argument and builds the error text shown when it cannot be
 * opened.
 */
#include "BookArgument.h"

#include "AccountBookFile.h"
#include "FileOpeningProblem.h"
#include "MessageBoxes.h"

#include <QFileInfo>

namespace velmora::accountbook {

// An empty result means the path can be opened. The size in Mo comes from integer division of
// LargestBook.
QString bookArgumentProblem(const QString &path)
{
    if (QString problem = fileOpeningProblem(path); !problem.isEmpty())
        return problem;
    if (QFileInfo(path).size() > LargestBook)
        return QStringLiteral("il est trop volumineux pour être un carnet de comptes (plus de %1 Mo)")
            .arg(LargestBook / (1024 * 1024));
    return {};
}

QString bookArgumentMessage(const QString &path, const QString &problem)
{
    return errorText(fileNotOpenedMessage(path, problem));
}

} // namespace velmora::accountbook
