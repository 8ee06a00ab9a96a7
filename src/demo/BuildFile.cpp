// Build_File (and the price listing of Billing): the revenue codes, price lists, laboratory exams,
// doctors, rooms, companies, places, packages and holidays.
#include "demo/Generator.h"

namespace demo {

// Both tables come from fixed lists and draw nothing at random, so editing those lists leaves the
// random sequence alone.
void Generator::departments() {
    auto t = table("Build_File..tbCoRevenueCode",
                   "RevenueID,ItemName,DRCR,LGRP,recordstatus,LocationID,StockCardRevenueID,WithItems,"
                   "SearchInventory,IsRequestable");
    for (const auto& d : data::departments)
        t.add({s(d.code), s(d.name), s(d.drcr), s(d.lgrp), s("A"), s(d.locationId), s(d.stockRevenue),
               s(d.withItems), d.searchInventory, d.requestable});
    t.flush();
    auto sections = table("Laboratory..tbLabSection", "LabSectionID,LabSection,BarcodeID");
    for (const auto& l : data::labSections)
        sections.add({s(l.id), s(l.name), s(l.barcodePrefix)});
    sections.flush();
}

// Writes the price listing and the exam tables of the departments in one pass. The add lambda
// gives each item a listing row and then picks the further tables by revenue code, which is why
// all of them are open together and flushed at the end.
void Generator::items() {
    auto listing =
        table("Billing..tbBillExamListing", "RevenueID,ItemID,Description,FixRate,Status,Common,RateA,"
                                            "RateB,RateC,RateD,RateE,RateF,RateG,RateH,RateI,RateJ");
    auto other = table("Build_File..tbCoOtherRevenue",
                       "OtherRevenueID,OtherSectionid,OtherRevenue,HMORateA,HMORateB,HMORateC,HMORateD,"
                       "HMORateE,HMORateF,HMORateG,HMORateH,HMORateI,HMORateJ,Status");
    auto xray = table("Build_File..tbCoXrayExam", "XrayexamID,Isprocedure,Openquantity,MaxQty");
    auto ultra = table("Build_File..tbCoultraExam", "UltraexamID,Isprocedure,Openquantity,MaxQty");
    auto ct = table("Build_File..tbCoCTExam", "CtExamID,rateF");
    auto rts = table("Build_File..tbCoRtsExam", "RtsExamID,rateF");
    auto nuc = table("Build_File..tbCoNucExam", "NucExamID,rateF");
    auto hs = table("Build_File..tbCoHSExam", "HSExamID,rateF");
    auto pt = table("Build_File..tbcoPTExam", "PTExamID,HMOIcuRate,IcuRate,rateF");
    // The procedure flag has an effect for XR and US items alone, though the caller draws it for
    // each entry of data::items.
    auto add = [&](const data::Item& it, bool common, bool procedure) {
        const QString rev = s(it.revenue);
        const QString code = s(it.code);
        db::Params row;
        row.reserve(16);
        // The fourth value fills FixRate: N for OR and ER, Y for the rest. These six texts and the
        // ten rates below make up the 16 columns, in the order of the listing's column list.
        for (const QString& v : {rev, code, s(it.description), s(rev == "OR" || rev == "ER" ? "N" : "Y"),
                                 s("A"), s(common ? "Y" : "N")})
            row.emplace_back(v);
        for (int k = 0; k < 10; ++k)
            row.emplace_back(classRate(it.price, k));
        listing.add(std::move(row));
        // Laboratory items get no row here. The others carry ten HMO rates at 90 percent of the
        // class rate, so a class rate of 1000 becomes 900.
        if (rev != "LB") {
            db::Params o;
            o.reserve(14);
            for (const QString& v : {code, rev, s(it.description)})
                o.emplace_back(v);
            for (int k = 0; k < 10; ++k)
                o.emplace_back(roundTo5(classRate(it.price, k) * 0.9));
            o.emplace_back(s("A"));
            other.add(std::move(o));
        }
        // Index 5 is the sixth class, the same value that went into RateF of the listing.
        const double rateF = classRate(it.price, 5);
        // At most one branch applies to an item. A procedure has an open quantity with a maximum
        // of 3 for XR and 2 for US; anything else is limited to 1.
        if (rev == "XR")
            xray.add({code, procedure ? 1 : 0, procedure ? 1 : 0, procedure ? 3 : 1});
        else if (rev == "US")
            ultra.add({code, procedure ? 1 : 0, procedure ? 1 : 0, procedure ? 2 : 1});
        else if (rev == "CT")
            ct.add({code, rateF});
        else if (rev == "PA")
            rts.add({code, rateF});
        else if (rev == "NU")
            nuc.add({code, rateF});
        else if (rev == "HS")
            hs.add({code, rateF});
        // Physical therapy, and the other revenues that carry ICU rates.
        if (rev == "PT" || rev == "PA" || rev == "RR")
            pt.add({code, roundTo5(it.price * 1.6), roundTo5(it.price * 1.8), rateF});
    };
    for (const auto& it : data::items) {
        // Drawn in a statement of its own, so that it always comes before the procedure draw. As
        // two arguments of one call, C++ would leave the order of the draws open, and the same
        // seed could give different data.
        const bool common = r_.percent(40);
        add(it, common, r_.percent(15));
    }
    // Drawing nothing, they leave the rest of the hospital as the seed makes it.
    for (const auto& it : data::longCodeItems)
        add(it, true, false);
    for (auto* t : {&listing, &other, &xray, &ultra, &ct, &rts, &nuc, &hs, &pt})
        t->flush();
    auto dosage = table("Build_File..tbCoDosage", "DosageID,Frequency,Description");
    // Each entry holds the ID, the number of doses a day and the label: every 4 hours means 24 / 4
    // = 6.
    const char* dosages[][3] = {
        {"01", "1", "ONCE A DAY (OD)"},         {"02", "2", "TWICE A DAY (BID)"},
        {"03", "3", "THREE TIMES A DAY (TID)"}, {"04", "4", "FOUR TIMES A DAY (QID)"},
        {"05", "6", "EVERY 4 HOURS (Q4H)"},     {"06", "4", "EVERY 6 HOURS (Q6H)"},
        {"07", "3", "EVERY 8 HOURS (Q8H)"},     {"08", "1", "AT BEDTIME (HS)"},
        {"09", "1", "AS NEEDED (PRN)"},         {"10", "1", "IMMEDIATELY (STAT)"}};
    for (const auto& d : dosages)
        dosage.add({s(d[0]), s(d[1]), s(d[2])});
    dosage.flush();
}

// Writes the specimens, the exams with their links to specimens, and the members of each profile.
// A laboratory item from data::items takes one random draw for its Stat flag, while the long-code
// items take none.
void Generator::laboratory() {
    auto specimen = table("Build_File..tbcoLabSpecimen", "SpecimenID,Specimen");
    for (const auto& sp : data::specimens)
        specimen.add({s(sp.id), s(sp.name)});
    specimen.flush();
    auto exam = table("Build_File..tbcoLabExam",
                      "LabExamID,LabExam,LabSectionID,Stat,Isprocedure,Openquantity,MaxQty,IsProfile");
    auto link = table("Build_File..tbcoLabSpecimenExam", "LabExamID,SpecimenID");
    auto add = [&](const data::Item& it, bool stat) {
        const QString code = s(it.code);
        bool profile = false;
        // An exam counts as a profile when its code heads an entry of data::labProfiles; once
        // found, the flag stays set for the rest of the loop.
        for (const auto& p : data::labProfiles)
            profile = profile || code == s(p.profile);
        const QString section = s(it.extra);
        // These two codes are the only exams with an open quantity, up to 3; the others are held
        // to 1.
        const bool procedure = code == "1040" || code == "1058";
        exam.add({code, s(it.description), section, s(stat ? "Y" : "N"), procedure ? 1 : 0, procedure ? 1 : 0,
                  procedure ? 3 : 1, profile ? 1 : 0});
        // Specimens by section: blood for hematology and chemistry, and so on.
        QStringList ids;
        // The section gives the default, and single codes within it may differ: in section 3 or 4,
        // code 1040 takes specimen 10 and the rest take 02. A section not named here gets two
        // specimens.
        if (section == "1" || section == "6")
            ids = {"01"};
        else if (section == "3" || section == "4")
            ids = code == "1040" ? QStringList{"10"} : QStringList{"02"};
        else if (section == "2")
            ids = code == "1012" || code == "1013" ? QStringList{"05"}
                  : code == "1059"                 ? QStringList{"07"}
                                                   : QStringList{"04"};
        else if (section == "5")
            ids = code == "1051"   ? QStringList{"01"}
                  : code == "1052" ? QStringList{"04"}
                  : code == "1055" ? QStringList{"08"}
                                   : QStringList{"06"};
        else
            ids = {"09", "08"};
        // This and the next test replace the choice made by section, so they must stay after the
        // chain. Codes 1006 and 1007 end with specimen 03 alone.
        if (code == "1006" || code == "1007")
            ids = {"03"};
        // Two specimens here mean two link rows for the exam.
        if (code == "1016" || code == "1017")
            ids = {"02", "03"};
        for (const auto& id : ids)
            link.add({code, id});
    };
    for (const auto& it : data::items)
        if (QLatin1String(it.revenue) == QLatin1String("LB"))
            add(it, r_.percent(70));
    for (const auto& it : data::longCodeItems)
        if (QLatin1String(it.revenue) == QLatin1String("LB"))
            add(it, false);
    exam.flush();
    link.flush();
    auto profile = table("Build_File..tbCoLabProfile", "ProfileID,LabExamID");
    for (const auto& p : data::labProfiles)
        for (const char* m : p.members)
            profile.add({s(p.profile), s(m)});
    profile.flush();
}

// Makes 60 doctors, with IDs 101 to 160, and three fee rows for each. The IDs are collected in
// doctors_, and those of cardiologists in cardiologists_ as well.
void Generator::doctors() {
    auto t =
        table("Build_File..tbCoDoctor", "DoctorID,LastName,FirstName,MiddleName,Specialization,Status");
    auto bill = table("Build_File..tbCoDoctorBill", "DoctorID,Description,Amount,Status");
    for (int i = 0; i < 60; ++i) {
        const QString id = QString::number(101 + i);
        const bool male = r_.percent(55);
        // Specializations are dealt out in turn, not drawn, so each one appears as long as the
        // list has no more than 60 entries.
        const QString spec =
            s(data::specializations[static_cast<std::size_t>(i) % data::specializations.size()]);
        // C++ evaluates a braced list from left to right, so the names are drawn in a fixed order:
        // last, first, middle.
        t.add({id, s(r_.pick(data::lastNames)),
               s(male ? r_.pick(data::maleFirstNames) : r_.pick(data::femaleFirstNames)),
               s(r_.pick(data::lastNames)), spec, s("A")});
        doctors_.push_back(id);
        if (spec == "CARDIOLOGY")
            cardiologists_.push_back(id);
        // The fee is a multiple of 500, so the integer halving below loses nothing: 2500 gives a
        // consultation fee of 1250.
        const int fee = 500 * r_.between(2, 8);
        bill.add({id, s("PROFESSIONAL FEE"), fee, 1});
        bill.add({id, s("CONSULTATION FEE"), fee / 2, 1});
        bill.add({id, s("READING FEE"), 300 * r_.between(1, 4), 1});
    }
    t.flush();
    bill.flush();
}

// Makes 100 rooms on five floors and 16 intensive care rooms. Besides the table row, each room is
// kept in rooms_ and stationOfRoom_, and its index goes to either icuRooms_ or wardRooms_.
void Generator::rooms() {
    auto t = table("Build_File..TbCoRoom", "RoomID,StationID,RoomClassID,Description,RoomRate");
    // Indexed by the same class number as kClasses, so class 9, used for the intensive care rooms,
    // costs 6500.
    const int dailyRate[10] = {800, 1100, 1500, 2200, 2800, 600, 1000, 3500, 4800, 6500};
    auto add = [&](const QString& id, const QString& station, int cls, const QString& desc) {
        t.add({id, station, QString(QChar(kClasses[cls])), desc, dailyRate[cls]});
        rooms_.push_back({id, station, cls});
        stationOfRoom_[id] = station;
        // The lists hold positions in rooms_, so the room must be pushed first, and rooms_ must
        // not be reordered or shortened afterwards.
        if (station == "ICU" || station == "NUR" || station == "PICU")
            icuRooms_.push_back(rooms_.size() - 1);
        else
            wardRooms_.push_back(rooms_.size() - 1);
    };
    // Floors 2 to 6: wards, semi-private and private rooms in classes A-I.
    const int floorClass[5][3] = {{0, 1, 5}, {1, 2, 6}, {2, 3, 4}, {3, 4, 7}, {4, 7, 8}};
    const char* stations[5] = {"2N", "3N", "4N", "5N", "6N"};
    for (int f = 0; f < 5; ++f) {
        for (int n = 1; n <= 20; ++n) {
            // Rooms 1 to 6 take the floor's first class, 7 to 14 the second and 15 to 20 the
            // third. With f = 1 and n = 7 the class is 2, which makes room 307 at station 3N a
            // semi-private room at 1500.
            const int cls = floorClass[f][n <= 6 ? 0 : n <= 14 ? 1 : 2];
            const QString desc = cls <= 1 ? s("WARD") : cls <= 3 ? s("SEMI-PRIVATE") : s("PRIVATE");
            add(QStringLiteral("%1%2").arg(f + 2).arg(n, 2, 10, QLatin1Char('0')), s(stations[f]), cls,
                desc);
        }
    }
    for (int n = 1; n <= 8; ++n)
        add(QStringLiteral("ICU-%1").arg(n), s("ICU"), 9, s("INTENSIVE CARE UNIT"));
    for (int n = 1; n <= 4; ++n)
        add(QStringLiteral("PICU-%1").arg(n), s("PICU"), 9, s("PEDIATRIC ICU"));
    // The station is NUR although the room IDs begin with NICU; add tests the station, so these
    // rooms still count as intensive care.
    for (int n = 1; n <= 4; ++n)
        add(QStringLiteral("NICU-%1").arg(n), s("NUR"), 9, s("NEONATAL ICU"));
    t.flush();
}

void Generator::companies() {
    auto t =
        table("Build_File..tbCoCompany", "AccountNum,Company,Class,MarkupIn,MarkupOut,IsHMO,CanAddItems");
    auto rate = table("Build_File..tbCoCompanyRate", "AccountNum,RevenueID,ItemID,RateA");
    for (const auto& co : data::companies) {
        t.add(
            {s(co.account), s(co.name), s(co.cls), co.markupIn, co.markupOut, s(co.hmo), co.canAddItems});
        accounts_.push_back(s(co.account));
        // Each company is in accounts_ by now, but only those that can add items get rates of
        // their own. Skipping also skips the random draws below, so changing this flag for one
        // company alters the data generated after it.
        if (!co.canAddItems)
            continue;
        // About 30 in 100 items get a company rate, at 85 percent of the base price: 1000 becomes
        // 850.
        for (const auto& it : data::items)
            if (r_.percent(30))
                rate.add({s(co.account), s(it.revenue), s(it.code), roundTo5(it.price * 0.85)});
    }
    t.flush();
    rate.flush();
    auto cls = table("Build_File..tbCoBusinessClass", "Code,Description");
    cls.add({s("HMO"), s("HEALTH MAINTENANCE ORGANIZATION")});
    cls.add({s("CORP"), s("CORPORATE ACCOUNT")});
    cls.add({s("GOV"), s("GOVERNMENT ACCOUNT")});
    cls.add({s("IND"), s("INDIVIDUAL")});
    cls.flush();
}

void Generator::places() {
    auto t = table("Build_File..tbCoAddress", "Zipcode,Town,Province");
    for (const auto& p : data::places)
        t.add({s(p.zipcode), s(p.town), s(p.province)});
    t.flush();
    auto cs = table("Build_File..tbCoCivilStatus", "CivilStatusID,CivilStatus");
    cs.add({s("S"), s("SINGLE")});
    cs.add({s("M"), s("MARRIED")});
    cs.add({s("W"), s("WIDOWED")});
    cs.add({s("X"), s("SEPARATED")});
    cs.flush();
}

// Writes each package as two header rows and one row per item, and collects the package IDs in
// packageIds_.
void Generator::packages() {
    // Holds pointers into data::items, keyed by item code alone. If two items shared a code, the
    // later one would be used.
    std::map<QString, const data::Item*> byCode;
    for (const auto& it : data::items)
        byCode[s(it.code)] = &it;
    auto exec = table("Build_File..tbExecPackageCode", "PackageID,Description");
    auto adm = table("Build_File..tbCoADmPackage", "PackageID,Package,Gross,PackageType");
    auto items = table(
        "Build_File..tbCoADmPackageItem",
        "PackageID,ItemID,RevenueID,Description,Quantity,Amount,LocationID,Mark,SpecimenID,LabSectionID");
    for (const auto& p : data::packages) {
        double gross = 0;
        for (const char* code : p.itemCodes) {
            // at() throws std::out_of_range for a code that is not in data::items, so a package
            // cannot be written with an item silently left out.
            const data::Item* it = byCode.at(s(code));
            const bool lab = QLatin1String(it->revenue) == QLatin1String("LB");
            // Each amount is rounded before it is added, and the item row gets the same rounded
            // amount, so Gross equals the sum of the rows. Prices of 1000 and 500 give 900 + 450 =
            // 1350.
            gross += roundTo5(it->price * 0.9);
            items.add({s(p.id), s(code), s(it->revenue), s(it->description), 1, roundTo5(it->price * 0.9),
                       s(""), s("1"), lab ? db::Value(s("02")) : db::Value(s("")),
                       lab ? db::Value(s(it->extra)) : db::Value(s(""))});
        }
        // The headers follow the item loop because the gross is complete only then.
        exec.add({s(p.id), s(p.name)});
        adm.add({s(p.id), s(p.name), gross, 18});
        packageIds_.push_back(s(p.id));
    }
    exec.flush();
    adm.flush();
    items.flush();
}

void Generator::holidays() {
    auto t = table("Build_File..tbCoHoliday", "HolidayDate,HolidayName,HolidayGreeting");
    // Covers last year, this year and next year, so a today in 2024 gives 2023 to 2025. Each
    // listed day must exist in all three: 29 February would make an invalid QDate in a common
    // year.
    for (int year = o_.today.year() - 1; year <= o_.today.year() + 1; ++year)
        for (const auto& h : data::holidays)
            t.add({dateOnly(QDate(year, h.month, h.day)), s(h.name), s(h.greeting)});
    t.flush();
}

} // namespace demo
