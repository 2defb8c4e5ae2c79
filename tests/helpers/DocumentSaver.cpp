// A second program for the document file tests.
//   probe <document>
//       opens the document and prints "locked" or "readonly: <reason>"
//   kill <document> <history> <rounds> <seed>
//       each round forks a saver that opens the document and saves it again and again with its
//       "\Objekt\" "Znacka" turned from "A" to "B" and back, kills it with SIGKILL after a random
//       time (now and then a long one), prints "round" and waits for a line on its input before the next round.
//       Forking a saver from one started program keeps a round far cheaper than starting one.
#include "workspace/document/DocumentFile.h"

#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace kx;

namespace {

[[noreturn]] void Saver(const QString& fileName, const QString& history, int ready)
{
    DocumentFile doc;
    OpenOptions options;
    options.historyDir = history;
    if (!doc.Open(fileName, options).locked)
        _exit(3);
    const QString objekt = QStringLiteral("\\Objekt\\"), key = QStringLiteral("Znacka");
    bool b = doc.Data().ReadString(objekt, key, {}) != QStringLiteral("B");
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1)
        _exit(4);
    for (;; b = !b) {
        doc.Data().WriteString(objekt, key, wsString, b ? QStringLiteral("B") : QStringLiteral("A"));
        doc.SaveToFile(doc.FileName(), false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() == 3 && args.at(1) == QStringLiteral("probe")) {
        DocumentFile doc;
        const OpenResult opened = doc.Open(args.at(2), {});
        std::printf("%s\n", opened.readOnly ? ("readonly: " + opened.readOnlyReason.toUtf8()).constData() : "locked");
        return 0;
    }
    if (args.size() != 6 || args.at(1) != QStringLiteral("kill"))
        return 2;

    const QString fileName = args.at(2), history = args.at(3);
    const int rounds = args.at(4).toInt();
    std::mt19937 random(args.at(5).toUInt());
    std::uniform_int_distribution<int> delay(0, 30000);
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return 5;
        const pid_t child = ::fork();
        if (child < 0)
            return 5;
        if (child == 0) {
            ::close(pipeFds[0]);
            Saver(fileName, history, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char byte = 0;
        const bool started = ::read(pipeFds[0], &byte, 1) == 1;
        ::close(pipeFds[0]);
        // Now and then a round long enough for whole saves, however slow the machine.
        if (started)
            ::usleep(static_cast<useconds_t>(round % 20 == 19 ? 300000 : delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!started)
            return 6;
        std::printf("round\n");
        std::fflush(stdout);
        std::string line;
        if (!std::getline(std::cin, line))
            return 0;
    }
    return 0;
}
