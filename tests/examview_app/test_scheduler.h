#pragma once

#include <cups/cups.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <optional>
#include <string>

namespace examview::testing {

// The private print scheduler that this test run started (scripts/test-printer) in `folder`,
// which CUPS_SERVER names: its queue, its jobs and its PDFs.
class TestScheduler {
  public:
    explicit TestScheduler(QString folder) : m_folder(std::move(folder)) {}

    const QString& folder() const { return m_folder; }
    QString queue() const { return read("queue"); }
    pid_t pid() const { return static_cast<pid_t>(read("cupsd.pid").toInt()); }

    // Runs a CUPS command-line program against this scheduler; its output, in English whatever
    // the locale of the test run, for the test to read.
    QString run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C");
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The highest job number so far, 0 before the first.
    int lastJob() const {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        int last = 0;
        for (int i = 0; i < count; ++i) {
            last = std::max(last, jobs[i].id);
        }
        cupsFreeJobs(count, jobs);
        return last;
    }

    // Waits until every job after `job` has ended; returns the scheduler's own account of the
    // first that did not complete, at once, or nothing when all completed.
    std::optional<std::string> waitForJobsAfter(int job) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            cups_job_t* jobs = nullptr;
            const int count =
                cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            bool pending = false;
            std::optional<std::string> failure;
            for (int i = 0; i < count && !failure; ++i) {
                if (jobs[i].id <= job) {
                    continue;
                }
                pending = pending || jobs[i].state < IPP_JSTATE_STOPPED;
                if (jobs[i].state == IPP_JSTATE_STOPPED || jobs[i].state == IPP_JSTATE_ABORTED ||
                    jobs[i].state == IPP_JSTATE_CANCELED) {
                    failure = "job " + std::to_string(jobs[i].id) + ": " + jobMessage(jobs[i].id);
                }
            }
            cupsFreeJobs(count, jobs);
            if (failure || !pending) {
                return failure;
            }
            QThread::msleep(50);
        }
        return "jobs after " + std::to_string(job) + " still pending after 60 s";
    }

    // The PDF that cups-pdf made of the job (named after it), empty when there is none.
    QString pdfOfJob(int job) const {
        return QDir(m_folder + "/pdf").entryList({QString("job_%1-*.pdf").arg(job)}).value(0);
    }

    // Sends SIGSTOP or SIGCONT to the scheduler.
    void signal(int number) const { ::kill(pid(), number); }

  private:
    QString read(const char* name) const {
        QFile file(m_folder + "/" + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                              : QString();
    }

    // The job's state, its state message and reasons as the scheduler keeps them, and what the
    // scheduler and cups-pdf logged of errors (a backend that gives up leaves no message).
    std::string jobMessage(int job) const {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::string message;
        for (const char* name : {"job-state", "job-printer-state-message", "job-state-reasons"}) {
            char value[1024] = "";
            if (ipp_attribute_t* found = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
                ippAttributeString(found, value, sizeof value);
            }
            message += std::string(name) + "=\"" + value + "\" ";
        }
        ippDelete(response);
        const QString jobTag = QString("[Job %1]").arg(job);
        for (const QString& log : QDir(m_folder + "/log").entryList(QDir::Files)) {
            QFile file(m_folder + "/log/" + log);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
                if (line.contains(jobTag) || line.contains("[ERROR]")) {
                    message += "\n  " + log.toStdString() + ": " + line.toStdString();
                }
            }
        }
        return message;
    }

    QString m_folder;
};

}  // namespace examview::testing
