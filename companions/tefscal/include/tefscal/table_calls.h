#pragma once

// The scale layer as the viewer's parser VELSCAL7 uses it: a handle on a database, one view of which is
// opened and then read from the message loop. Include it only where the viewer engine is linked too.
//
// A view's name is a table's internal name, or that and some of its fields ("Book_Table:Title0|Copies0"), or
// the path of a field definition file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tefscal/view.h"
#include "viewer/table_exchange.h"
#include "window/window.h"

namespace tamrel {

class ScaleTable;

/// What a reader is told, each with a value and flags.
enum class ReadProgress : std::uint16_t {
    kStarted = 0,      ///< Flags: kReadsInBackground, or 0 if the reader must wait.
    kWaitOver = 2,     ///< Follows a start that made the reader wait.
    kEnded = 3,        ///< The number of rows. The reader answers with TScal_EndRead.
    kFirstRows = 8,    ///< The last of the rows that fill the window.
    kSortColumn = 10,  ///< The sort value in force.
    kRowsWanted = 11,  ///< Points to a std::uint32_t, for the number of rows that fill the window.
    kViewReset = 12,   ///< The reader sets its query again.
    kCountKnown = 13,  ///< 0 while the number of rows says nothing: a sorted view gets them all at the end.
    kNewQuery = 14,    ///< Points to a VWRQUERY, whose conditions replace the reader's query.
    kRowsUpTo = 15,    ///< The last row so far. Flags: not 0 to have those in sight shown.
    kLastRow = 16,     ///< The last row, to be noted and not yet shown.
    kRowCount = 18,    ///< The number of rows. Flags: not 0 to have them shown afresh.
    kStatus = 19,      ///< The reader passes value and flags to TScal_StatusRequest.
    kMayDelete = 20,   ///< Not 0 if rows can be taken out of the view.
};
constexpr LPARAM kReadsInBackground = 1;
/// Answers 0 to stop the reading.
using ReadCallback = int (*)(ScaleTable* table, ReadProgress code, LPARAM value, LPARAM flags, void* context);

constexpr int kScaleFailed = 1;
constexpr int kScaleNoFieldFile = 29;
constexpr int kScaleNoSuchRows = 55;

struct ScaleViewName {
    std::uint32_t number = 0;
    std::string name;
    std::string label;
};

class TAMREL_API ScaleTable : public VWRTABLEINFO {
public:
    ScaleTable(std::string path, std::vector<ScaleViewName> views);

    const std::string& path() const { return path_; }
    const std::vector<ScaleViewName>& views() const { return views_; }
    /// Null until a view has been opened.
    TSCAL* view() const { return view_.get(); }

    int openView(std::string_view name);
    void setSort(std::uint32_t sort);
    void startReading(ReadCallback callback, void* context);
    void stopReading();
    LRESULT answer(std::uint16_t request, std::uint32_t value);

private:
    class Ticker : public Window {
    public:
        explicit Ticker(ScaleTable& table) : table_(table) {}

    private:
        void onTimer(int) override { table_.readBatch(); }
        ScaleTable& table_;
    };

    void readBatch();
    bool tell(ReadProgress code, LPARAM value = 0, LPARAM flags = 0);

    std::string path_;
    std::vector<ScaleViewName> views_;
    std::string viewName_;
    std::unique_ptr<TSCAL> view_;
    std::uint32_t sort_;
    ReadCallback callback_ = nullptr;
    void* context_ = nullptr;
    Ticker ticker_{*this};
};

/// Null unless the file, or the one that a table view file names, is a database with a table to show.
TAMREL_API ScaleTable* TScal_Open(std::string_view path);
TAMREL_API void TScal_Close(ScaleTable* table);
/// Lets the user choose among the tables, and answers the view's name.
TAMREL_API std::optional<std::string> TScal_SelectView(HWND owner, const ScaleTable* table);
/// The name of a view with these columns.
TAMREL_API std::string TScal_ViewName(const TSCAL& view, const std::vector<std::size_t>& columns);
/// Answers 0, kScaleNoFieldFile or kScaleFailed. The calls below need an open view.
TAMREL_API int TScal_OpenView(ScaleTable* table, std::string_view name);

/// False if a condition names no field of the view.
TAMREL_API bool TScal_SetQuery(ScaleTable* table, std::string_view path, const QueryConditions& conditions);
/// Orders the rows by a sort value of the viewer.
TAMREL_API void TScal_SetKey(ScaleTable* table, std::uint32_t sort);
/// Returns at once: the rows arrive from the message loop.
TAMREL_API void TScal_ReadRows(ScaleTable* table, ReadCallback callback, void* context);
TAMREL_API void TScal_EndRead(ScaleTable* table);
/// 0 if these rows are there or may yet come, else kScaleNoSuchRows.
TAMREL_API int TScal_StatusRequest(const ScaleTable* table, std::uint32_t firstRow, std::uint32_t rows);

TAMREL_API std::size_t TScal_GetRowCount(const ScaleTable* table);
/// These two answer null beyond the last. A row is valid until the next is asked for.
TAMREL_API const ScaleField* TScal_GetFieldInfo(const ScaleTable* table, std::size_t column);
TAMREL_API const ScaleRow* TScal_AccessRow(ScaleTable* table, std::size_t row);
/// Of a binary field, its bytes as they are stored.
TAMREL_API std::string TScal_FieldToText(const ScaleRow& row, std::size_t column);

/// The table display's SourceCallback. Deleting takes a row out of the view and leaves its record to the
/// host, whose own request answers the record's address, or -1.
TAMREL_API LRESULT TScal_ViewCallback(void* table, std::uint32_t value, std::uint16_t request);

/// The engine's Fields, Query and Sort commands; see viewer/table_exchange.h.
TAMREL_EXPORT int TSFIELDSELECTDLG(HWND viewer, VWRTABLEINFO* table, char* fields);
TAMREL_EXPORT int TSQUERYSELECTDLGEX(HWND viewer, VWRTABLEINFO* table, char* text, QUERYCOND** conditions,
                                     std::uint16_t* count);
TAMREL_EXPORT int TSSORTSELECTDLG(HWND viewer, VWRTABLEINFO* table, int* column, bool* descending);

enum ChoiceDialogControl { kChoiceList = 101, kDescendingCheck };

}  // namespace tamrel
