// Why a path cannot be read as a file: each kind of refusal with its French sentence naming the
// path, and a plain file, accented name included, that passes.
#include "FileReadCheck.h"
#include "FileFixtures.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using velmora::test::freshFolder;
using velmora::test::WithoutPermissionOverride;
using velmora::test::writeFile;

TEST(FileReadCheck, EachRefusalSaysWhyAndNamesThePath)
{
    // The folder name holds an accent and a space, so the paths in the expected sentences must
    // come back exactly as given.
    const QString folder = freshFolder("file-read-check", "Répertoire é");
    writeFile(folder + "/Relevé.cfd");
    writeFile(folder + "/vide.txt", QByteArray());
    QDir().mkpath(folder + "/Sous-dossier");
    const QByteArray pipe = QFile::encodeName(folder + "/tube");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);

    using Problem = FileReadCheck::Problem;
    const struct
    {
        const char *what;
        QString path;
        Problem problem;
        QString reason;
    } cases[] = {
        {"plain file", folder + "/Relevé.cfd", Problem::None, ""},
        {"empty file", folder + "/vide.txt", Problem::None, ""},
        {"missing", folder + "/absent.cfd", Problem::Missing,
         "Le fichier « " + folder + "/absent.cfd » n'existe pas."},
        {"below a file", folder + "/Relevé.cfd/x", Problem::Missing,
         "Le fichier « " + folder + "/Relevé.cfd/x » n'existe pas."},
        {"no name", "", Problem::Missing, "Aucun nom de fichier n'a été donné."},
        {"folder", folder + "/Sous-dossier", Problem::Folder,
         "« " + folder + "/Sous-dossier » est un dossier, et non un fichier."},
        {"pipe", folder + "/tube", Problem::NotAFile, "« " + folder + "/tube » n'est pas un fichier ordinaire."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FileReadCheck check = FileReadCheck::of(c.path);
        EXPECT_EQ(check.problem(), c.problem);
        // readable() must be true exactly when the problem is None.
        EXPECT_EQ(check.readable(), c.problem == Problem::None);
        EXPECT_EQ(check.reason(), c.reason);
    }
}

TEST(FileReadCheck, AFileTheUserMayNotRead)
{
    const QString folder = freshFolder("file-read-check", "droits");
    const QString file = folder + "/secret.cfd";
    writeFile(file);
    // 0200 leaves the owner write permission only, so reading is refused once the override is
    // given up.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0200), 0);
    // The check is taken inside the scope, while the override is given up, and only examined after
    // the scope ends.
    FileReadCheck check;
    {
        WithoutPermissionOverride asUser;
        if (!asUser.effective())
            GTEST_SKIP() << "cannot give up the permission override of root";
        check = FileReadCheck::of(file);
    }
    EXPECT_EQ(check.problem(), FileReadCheck::Problem::Unreadable);
    EXPECT_EQ(check.reason(), "Le fichier « " + file + " » ne peut pas être lu : vous n'avez pas le droit de le lire.");
}
