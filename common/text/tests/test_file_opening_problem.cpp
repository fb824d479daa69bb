// Why a file cannot be opened, in French: what stands at the path (nothing, a folder, a pipe, a link
// going nowhere) and what the system answers when it is opened and read.
#include "FileOpeningProblem.h"

#include "FileFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;
using velmora::test::freshFolder;
using velmora::test::writeFile;

TEST(FileOpeningProblem, WhatStandsAtThePathAndWhatTheSystemAnswers)
{
    const QString folder = freshFolder("file-opening", "cas");
    writeFile(folder + "/lisible.film", "Titre\r\n");
    writeFile(folder + "/vide.film", "");
    QDir().mkpath(folder + "/dossier.film");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/tube.film").constData(), 0600), 0);
    ASSERT_EQ(::symlink("absent.film", QFile::encodeName(folder + "/lien mort.film").constData()), 0);
    ASSERT_EQ(::symlink("lisible.film", QFile::encodeName(folder + "/lien.film").constData()), 0);
    ASSERT_EQ(::symlink("boucle.film", QFile::encodeName(folder + "/boucle.film").constData()), 0);

    const struct
    {
        const char *what;
        QString path;
        QString reason; // empty: the file can be read
    } cases[] = {
        {"a readable file", folder + "/lisible.film", {}},
        {"an empty file", folder + "/vide.film", {}},
        {"a link to a readable file", folder + "/lien.film", {}},
        {"nothing there", folder + "/absent.film", "il n'existe pas"},
        {"an empty path", QString(), "il n'existe pas"},
        {"a link going nowhere", folder + "/lien mort.film", QString::fromUtf8("c'est un lien vers « %1/absent.film », qui n'existe pas").arg(folder)},
        {"a folder of the path missing", folder + "/Archives/2005.film",
         QString::fromUtf8("le dossier « %1/Archives » n'existe pas").arg(folder)},
        {"a folder", folder + "/dossier.film", "c'est un dossier"},
        {"a pipe, never opened", folder + "/tube.film", "ce n'est pas un fichier ordinaire"},
        {"a file taken for a folder", folder + "/lisible.film/x.film",
         QString::fromUtf8("un élément de son chemin n'est pas un dossier")},
        {"a link to itself", folder + "/boucle.film", "son chemin passe par trop de liens symboliques"},
        {"a name too long", folder + '/' + QString(300, u'n') + ".film", "son chemin est trop long"},
        // Opens even for root, and its first byte (address 0 of this process) never reads.
        {"a file whose reading fails", "/proc/self/mem",
         QString::fromUtf8("le disque a renvoyé une erreur pendant sa lecture")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fileOpeningProblem(c.path), c.reason);
    }
}

// Root reads a file of mode 000 unless it gives up its permission override for the time of the look.
TEST(FileOpeningProblem, AFileWithoutReadPermission)
{
    const QString folder = freshFolder("file-opening", "droits");
    writeFile(folder + "/secret.film", "Titre\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/secret.film").constData(), 0), 0);
    QString problem;
    {
        test::WithoutPermissionOverride asUser;
        if (!asUser.effective())
            GTEST_SKIP() << "cannot give up the permission override of root";
        problem = fileOpeningProblem(folder + "/secret.film");
    }
    EXPECT_EQ(problem, "vous n'avez pas le droit de le lire");
}

TEST(FileOpeningProblem, TheMessageNamesThePathAndTheReason)
{
    EXPECT_EQ(
        fileNotOpenedMessage("/home/léa/Mes jaquettes/%2 Été.film", "c'est un dossier"),
        QString::fromUtf8("Le fichier « /home/léa/Mes jaquettes/%2 Été.film » ne peut pas être ouvert : "
                          "c'est un dossier."));
    EXPECT_EQ(fileErrorReason(EACCES), "vous n'avez pas le droit de le lire");
    EXPECT_EQ(fileErrorReason(EROFS),
              QString::fromUtf8("le système a refusé de le lire (erreur n° %1)").arg(EROFS));
}
