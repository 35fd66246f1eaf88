// Makes one removal or rename of a file it made, by the way its first argument names, in the folder
// its second names: the tracer of file calls must see those the one remover and the one writer did
// not make, and only those.
#include "FxOwnFiles.h"
#include "FxWholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string Make(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly))
        file.write("made");
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::string how = argv[1];
    const std::string folder = argv[2];
    const std::string made = Make(folder + "/made.txt");
    const QString qmade = QString::fromStdString(made);
    namespace fs = std::filesystem;
    bool done = false;
    if (how == "remover") {
        FxNoteOwnFile(made);
        done = FxRemoveOwnFile(made) == FxRemoval::kRemoved;
    } else if (how == "writer") {
        FxWholeFile file(folder + "/written.txt");
        done = file.Open() && file.Write("x", 1) && file.Commit();
    } else if (how == "unlink") {
        done = ::unlink(made.c_str()) == 0;
    } else if (how == "remove") {
        done = std::remove(made.c_str()) == 0;
    } else if (how == "rename") {
        done = std::rename(made.c_str(), (folder + "/moved.txt").c_str()) == 0;
    } else if (how == "qfile-remove") {
        done = QFile::remove(qmade);
    } else if (how == "qfile-member-remove") {
        QFile file(qmade);
        done = file.remove();
    } else if (how == "qdir-remove") {
        done = QDir(QString::fromStdString(folder)).remove("made.txt");
    } else if (how == "qdir-rename") {
        done = QDir(QString::fromStdString(folder)).rename("made.txt", "moved.txt");
    } else if (how == "fs-remove") {
        done = fs::remove(made);
    } else if (how == "fs-rename") {
        fs::rename(made, folder + "/moved.txt");
        done = true;
    } else if (how == "qtemporarydir") {
        QTemporaryDir temporary(QString::fromStdString(folder + "/tXXXXXX"));
        Make(temporary.filePath("inside.txt").toStdString());
        done = temporary.isValid();
    }
    if (!done)
        std::fprintf(stderr, "%s did not happen\n", how.c_str());
    return done ? 0 : 1;
}
