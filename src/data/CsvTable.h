#pragma once
// The balance tables are comma-separated texts shipped under "csv/": line 0
// names the columns (the row class's fields), line 1 is a second header for
// the designers, data rows follow. There is no quoting: a field runs from one
// comma to the next, and the carriage return of a CRLF file stays on the last
// field of its line. Numbers may carry surrounding white space; texts are kept
// exactly as written.
//
// A row class describes its columns once (name, field, divisor); the loaders,
// the developer tool's dump (CsvJson.h) and the tables check all read through
// that list.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace csv {

template <class Row>
struct Column {
    const char* name;
    std::variant<int Row::*, float Row::*, std::string Row::*> field;
    // Scaled float columns: the file holds tenths, hundredths or thousandths.
    float divisor = 1.0f;
    // The wave table's id and difficulty failures name the line they came from.
    bool logLineIndex = false;
};

// A field that could not be read: it keeps its default and the row is kept.
struct FieldFailure {
    int line;            // index in the file, the header lines being 0 and 1
    std::string column;  // the column's name
    std::string description;
};

struct DataLine {
    int index;
    std::string_view text;
};

// Every line from line 2 on, in file order, except a last line that is empty
// or white space only (the one after a final line feed).
std::vector<DataLine> dataLines(std::string_view text);
// Split at every ","; a line without commas is one field.
std::vector<std::string_view> splitFields(std::string_view line);
// The column names of line 0.
std::vector<std::string_view> headerNames(std::string_view text);

// The text of resource "csv/<Name>", or an empty text (no rows) after an error
// line "Cannot load table " + path when it is missing.
std::string resourceText(const std::string& resourcePath);

namespace detail {
// Read one field (nullptr: the row is too short) into its storage; false,
// with the failure's description, when it does not parse. The divisor only
// applies to floats.
bool readField(const std::string_view* field, float divisor, int& out, std::string& description);
bool readField(const std::string_view* field, float divisor, float& out, std::string& description);
bool readField(const std::string_view* field, float divisor, std::string& out, std::string& description);
// Logs the failure as the game writes it and records it when asked.
void reportFailure(const DataLine& line, const char* column, bool logLineIndex, std::string description,
                   std::vector<FieldFailure>* failures);
} // namespace detail

// Reads every data row of a table text with Row::columns(). Failed fields are
// logged, keep their defaults and, when `failures` is given, are listed there.
template <class Row>
std::vector<Row> readRows(std::string_view text, std::vector<FieldFailure>* failures = nullptr) {
    std::vector<Row> rows;
    for (const DataLine& line : dataLines(text)) {
        const std::vector<std::string_view> fields = splitFields(line.text);
        Row& row = rows.emplace_back();
        size_t index = 0;
        for (const Column<Row>& column : Row::columns()) {
            const std::string_view* field = index < fields.size() ? &fields[index] : nullptr;
            ++index;
            std::string description;
            bool ok = std::visit(
                [&](auto member) { return detail::readField(field, column.divisor, row.*member, description); },
                column.field);
            if (!ok) detail::reportFailure(line, column.name, column.logLineIndex, std::move(description), failures);
        }
    }
    return rows;
}

// The first row in file order with that id, or none.
template <class Row>
Row* findById(std::vector<Row>& rows, int id) {
    for (Row& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}
template <class Row>
const Row* findById(const std::vector<Row>& rows, int id) {
    return findById(const_cast<std::vector<Row>&>(rows), id);
}

// What every loader does with its rows. A loader names its resource
// (kResource, "csv/<Name>") and its list field (kList).
template <class Loader>
class TableRows {
public:
    // Reads the resource into the list.
    void load() { loadFromText(resourceText(Loader::kResource)); }
    // Replaces the rows with those of a table text (tests and tools).
    void loadFromText(std::string_view text) {
        auto& list = static_cast<Loader&>(*this).*Loader::kList;
        list = readRows<typename std::remove_reference_t<decltype(list)>::value_type>(text);
    }
};

// The single loader object of a process-wide table, made and filled from its
// resource on first access and kept for the run. reset() forgets it, so the
// next access reads the resource again (tests and tools only: rows handed out
// before are gone with it).
template <class Loader>
class ProcessWide : public TableRows<Loader> {
public:
    static Loader& Instance() {
        std::unique_ptr<Loader>& slot = instanceSlot();
        if (!slot) {
            slot = std::make_unique<Loader>();
            slot->load();
        }
        return *slot;
    }
    static void reset() { instanceSlot().reset(); }

private:
    static std::unique_ptr<Loader>& instanceSlot() {
        static std::unique_ptr<Loader> slot;
        return slot;
    }
};

} // namespace csv
