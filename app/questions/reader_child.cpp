// The paper reader run apart: the child process's side (read_paper under a
// bound on its memory, the result printed as JSON) and the program's side,
// which starts the child, waits for it within a time limit and reads the
// questions or the refusal back.

#include "app/questions/reader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

// AddressSanitizer's shadow memory is larger than the child's bound on its
// data, so a sanitizer build reads without the bound.
#if defined(__SANITIZE_ADDRESS__)
#define CORVALEN_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVALEN_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CORVALEN_UNDER_ADDRESS_SANITIZER
#define CORVALEN_UNDER_ADDRESS_SANITIZER 0
#endif

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

QString g_reader_program;

// A question's lettered parts each repeat its stem: the stem is handed over
// once, with the question, and each part's own words with the length of the
// stem it starts with, so that what is handed back grows with the paper and
// not with its parts times its stems.

QJsonObject part_json(const QuestionPart& part)
{
    QJsonArray parts;
    QString stem;
    for (const QuestionPart& lettered : part.parts) {
        if (lettered.stem_length > stem.size()) {
            stem = lettered.text.left(lettered.stem_length);
        }
    }
    for (const QuestionPart& lettered : part.parts) {
        parts.append(QJsonObject{{"label", lettered.label},
                                 {"number", lettered.number},
                                 {"own", lettered.text.mid(lettered.stem_length)},
                                 {"stem_length", lettered.stem_length},
                                 {"start", lettered.start},
                                 {"cut", lettered.cut}});
    }
    return QJsonObject{{"label", part.label}, {"number", part.number}, {"text", part.text}, {"start", part.start},
                       {"cut", part.cut},     {"stem", stem},         {"parts", parts}};
}

QuestionPart part_from(const QJsonObject& json)
{
    QuestionPart question{json.value("label").toString(), json.value("number").toString(),
                          json.value("text").toString(),  json.value("start").toInt(),
                          {},                             json.value("cut").toBool()};
    const QString stem = json.value("stem").toString();
    for (const QJsonValue value : json.value("parts").toArray()) {
        const QJsonObject lettered = value.toObject();
        const int stem_length = std::clamp(lettered.value("stem_length").toInt(), 0, static_cast<int>(stem.size()));
        // The part's text as the reader gave it: the stem, its blank line
        // and the part's own words.
        QuestionPart part{lettered.value("label").toString(),
                          lettered.value("number").toString(),
                          stem.left(stem_length) + lettered.value("own").toString(),
                          lettered.value("start").toInt(),
                          {},
                          lettered.value("cut").toBool(),
                          stem_length};
        if (part.text.size() > reader::MAX_QUESTION_CHARS) {
            part.text.truncate(reader::MAX_QUESTION_CHARS);
            part.cut = true;
        }
        question.parts.push_back(std::move(part));
    }
    return question;
}

const QString READER_FAILED = QStringLiteral(
    "That file could not be read: reading it stopped part way. It is probably damaged.");

}  // namespace

namespace reader {

void set_reader_program(const QString& program) { g_reader_program = program; }

}  // namespace reader

int read_paper_child(const QString& path)
{
    // The bound on what the reading may take; a reading that needs more
    // fails here, in the child, and the program refuses the file.
#if !CORVALEN_UNDER_ADDRESS_SANITIZER
    const rlimit data{static_cast<rlim_t>(reader::CHILD_DATA_BYTES), static_cast<rlim_t>(reader::CHILD_DATA_BYTES)};
    setrlimit(RLIMIT_DATA, &data);
#endif
    QJsonObject out;
    try {
        auto [text, questions] = read_paper(path);
        QJsonArray list;
        for (const QuestionPart& question : questions) {
            list.append(part_json(question));
        }
        // The program is handed a bounded text: the questions hold what is
        // read of them, and the rest only suggests a book.
        const bool cut = text.size() > reader::MAX_PAPER_CHARS;
        if (cut) {
            qsizetype end = reader::MAX_PAPER_CHARS;
            if (text.at(end - 1).isHighSurrogate()) {
                --end;
            }
            text.truncate(end);
        }
        out = QJsonObject{{"text", text}, {"text_cut", cut}, {"questions", list}};
    } catch (const IngestError& error) {
        out = QJsonObject{{"refusal", QJsonObject{{"kind", error.kind()}, {"message", error.message()}}}};
    } catch (const std::exception&) {
        out = QJsonObject{{"refusal", QJsonObject{{"kind", "IngestError"}, {"message", READER_FAILED}}}};
    }
    const QByteArray bytes = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    return 0;
}

PaperRead read_paper_apart(const QString& path)
{
    const QString program = g_reader_program.isEmpty() ? QCoreApplication::applicationFilePath() : g_reader_program;
    QProcess child;
    child.setProgram(program);
    child.setArguments({QStringLiteral("--read-paper"), path});
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool too_slow = false;
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        too_slow = true;
        loop.quit();
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    // What the child hands back is gathered as it comes, and no more than
    // reader::MAX_CHILD_ANSWER_BYTES of it.
    QByteArray answer;
    bool too_long = false;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
        answer += child.readAllStandardOutput();
        if (answer.size() > reader::MAX_CHILD_ANSWER_BYTES) {
            too_long = true;
            loop.quit();
        }
    });
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            loop.quit();
        }
    });
    child.start();
    limit.start(reader::READ_LIMIT_MS);
    if (child.state() != QProcess::NotRunning) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (too_slow || too_long) {
        child.kill();
        child.waitForFinished(2000);
        throw IngestError(too_slow ? QStringLiteral("That file takes too long to read: it is probably damaged or built "
                                                    "to be very large.")
                                   : QStringLiteral("That file gives too much to read: it is probably damaged or built "
                                                    "to be very large."));
    }
    if (child.error() == QProcess::FailedToStart) {
        throw IngestError(QStringLiteral("That file could not be read: the reader could not be started."));
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        throw IngestError(READER_FAILED);
    }
    QJsonParseError error{};
    answer += child.readAllStandardOutput();
    if (answer.size() > reader::MAX_CHILD_ANSWER_BYTES) {
        throw IngestError(QStringLiteral(
            "That file gives too much to read: it is probably damaged or built to be very large."));
    }
    const QJsonObject json = QJsonDocument::fromJson(answer, &error).object();
    if (error.error != QJsonParseError::NoError) {
        throw IngestError(READER_FAILED);
    }
    if (json.contains("refusal")) {
        const QJsonObject refusal = json.value("refusal").toObject();
        const QString kind = refusal.value("kind").toString();
        const QString message = refusal.value("message").toString();
        if (kind == QLatin1String("ScannedDocumentError")) {
            throw ScannedDocumentError(message);
        }
        if (kind == QLatin1String("UnsupportedFileError")) {
            throw UnsupportedFileError(message);
        }
        throw IngestError(message);
    }
    std::vector<QuestionPart> questions;
    for (const QJsonValue question : json.value("questions").toArray()) {
        questions.push_back(part_from(question.toObject()));
    }
    if (questions.empty()) {
        throw IngestError(READER_FAILED);
    }
    PaperRead paper{json.value("text").toString(), std::move(questions), json.value("text_cut").toBool()};
    if (paper.text.size() > reader::MAX_PAPER_CHARS) {
        paper.text.truncate(reader::MAX_PAPER_CHARS);
        paper.text_cut = true;
    }
    return paper;
}

}  // namespace app
