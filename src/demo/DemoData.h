#pragma once

// The fixed lists the demo hospital is made of: names, places, departments and their price lists.

#include <vector>

namespace demo::data {

struct Department {
    const char* code;
    const char* name;
    const char* withItems;    // "Y" = has an item list
    int searchInventory;      // items are looked up in the stock of LocationID
    const char* locationId;   // stock location; empty = not on the stock card
    const char* stockRevenue; // stock-card revenue code
    int requestable;          // listed among the request form's other departments
    const char* drcr;
    const char* lgrp;
};
extern const std::vector<Department> departments;

struct Item {
    const char* revenue;
    const char* code;
    const char* description;
    int price;         // class A rate in pesos
    const char* extra; // laboratory: section; others: unused
};
extern const std::vector<Item> items;
// Examinations numbered with codes longer than four characters, each beside the examination whose code
// its first four characters make; on the request form's common lists.
extern const std::vector<Item> longCodeItems;

// Laboratory details of an exam: section and specimens are in `items` and below.
struct LabSection {
    const char* id;
    const char* name;
    const char* barcodePrefix;
};
extern const std::vector<LabSection> labSections;
struct Specimen {
    const char* id;
    const char* name;
};
extern const std::vector<Specimen> specimens;
struct Profile {
    const char* profile;
    std::vector<const char*> members;
};
extern const std::vector<Profile> labProfiles;

struct Medicine {
    const char* code;
    const char* name;
    const char* generic;
    const char* unit;
    double priceOut;
    const char* revenue; // PH medicines, CS supplies
};
extern const std::vector<Medicine> medicines;

// The classification shown beside a generic name.
struct GenericClass {
    const char* generic;
    const char* classification;
};
extern const std::vector<GenericClass> genericClasses;

struct Company {
    const char* account;
    const char* name;
    const char* cls;
    int markupIn;
    int markupOut;
    const char* hmo;
    int canAddItems;
};
extern const std::vector<Company> companies;

struct Package {
    const char* id;
    const char* name;
    std::vector<const char*> itemCodes;
};
extern const std::vector<Package> packages;

struct Place {
    const char* zipcode;
    const char* town;
    const char* province;
};
extern const std::vector<Place> places;

struct Holiday {
    int month;
    int day;
    const char* name;
    const char* greeting;
};
extern const std::vector<Holiday> holidays;

extern const std::vector<const char*> lastNames;
extern const std::vector<const char*> maleFirstNames;
extern const std::vector<const char*> femaleFirstNames;
extern const std::vector<const char*> barangays;
extern const std::vector<const char*> streets;
extern const std::vector<const char*> specializations;

} // namespace demo::data
