// Figures for a course's charges on the embedded server, in the demo practice,
// for a course of 40 NHS and private items of an exempt patient:
//   reading the course's items, their band, the whole course charge (items,
//   exemption, capitation, cap) and the remission code of the claim form.
// Usage: bench_charges (QT_QPA_PLATFORM=offscreen without a display).
#include "BenchSupport.h"
#include "claims/Charges.h"
#include "claims/ChargesRemission.h"
#include "claims/ClaimForm.h"
#include "db/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kest;

namespace {

constexpr int Runs = 101;
constexpr int Patient = 140; // the demo's patient on income support, evidence seen
constexpr int Items = 40;

// The median of Runs timed calls, in milliseconds, after one untimed call.
double time(const std::function<void()> &work)
{
    work();
    std::vector<double> samples;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Items of the first NHS and private codes of the standing fee list, dated today.
void addItems(db::Database &db, int course, int form)
{
    db.exec(u"DELETE FROM Treatment WHERE DummyIndex = ?", {course});
    db.exec(u"INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Type, qty, `Dentist Fee`, "
            u"`Patient Charges`, `Full Dentist Fee`, `Full Patient Charges`, DateCreated) "
            u"SELECT ?, ?, Code, Type, 1, `Dentist Fee`, `patient Charges`, `Dentist Fee`, `patient Charges`, CURDATE() "
            u"FROM FeeScales WHERE Type IN ('0', '1') AND Code NOT IN ('PatMax', 'CAP') ORDER BY id LIMIT ?",
            {course, form, Items});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto practice = std::make_unique<bench::BenchPractice>(bench::BenchPractice::Content::Demo);
    practice->session.region = 1;
    db::Database &db = *practice->db;
    const practice::Services &services = practice->services;

    const claims::ClaimForm form = *claims::loadClaimForm(db, Patient);
    const int course = int(form.number(QStringLiteral("CurrentTmntHdrIndex")));
    addItems(db, course, form.id());
    std::printf("course items: %zu\n", claims::courseChargeItems(db, course).size());

    std::printf("read the course's items:           %7.3f ms\n", time([&] { claims::courseChargeItems(db, course); }));
    std::printf("band of the course:                %7.3f ms\n", time([&] { claims::courseBand(db, course); }));
    std::printf("course charges (banded, exempt):   %7.3f ms\n",
                time([&] { claims::workOutCourseCharges(services, course, true); }));
    std::printf("remission code of the claim form:  %7.3f ms\n",
                time([&] { claims::setRemissionCode(services, form.id()); }));

    practice.reset();
    db::shutdownEmbeddedServer();
    return 0;
}
