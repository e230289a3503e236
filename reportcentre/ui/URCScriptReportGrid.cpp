// The report vocabulary's members of the report grid and its bands and
// columns.
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/ui/URCScriptVocabulary.h"

namespace reportcentre::ui::voc {

// Registers the script members of the report grid at three class levels, then those of its bands
// and columns. The classes must already be defined, since members are added to them by name.
// VocReportView(m) finds the view of the object the script is calling, so one routine serves all
// report grids. The number after a property's setter is how many indexes the property takes.
void DefineReportGridMembers(TVocRegistrar& r) {
    r.Prop("TStringGrid", "Row", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocReportView(m).grid().Row)); });
    r.Method("TStringGrid", "MouseToCell", 4, tkNone, [](void*, TMachine& m) {
        // The cell found goes back through arguments 2 and 3, column first, so a script calls
        // MouseToCell(X, Y, Col, Row) and reads its two variables afterwards.
        const TGridCell cell = CellAt(VocReportView(m).grid(), VocInt(m, 0), VocInt(m, 1));
        m.SetInputArg(2, Variant(cell.Col));
        m.SetInputArg(3, Variant(cell.Row));
    });
    // Marks arguments 2 and 3 as var parameters, so that the values set by the routine reach the
    // script's variables. The method is looked up by name, so this has to follow its registration.
    r.Class("TStringGrid").MethodByName(u"MouseToCell")->SetVarArgs({2, 3});
    r.Prop(
        "TStringGrid", "Cells", tkString,
        [](void*, TMachine& m) { VocReturn(m, VocReportView(m).grid().VisibleValues(VocIndex(m, 0), VocIndex(m, 1))); },
        VocIgnoreWrite, 2);

    r.Prop(
        "TZrReportGrid", "ColSelects", tkInteger,
        [](void*, TMachine& m) {
            // The index walks the list of selections, not the grid's columns: with a list of {2,
            // 5}, ColSelects[0] gives 2, ColSelects[1] gives 5 and ColSelects[2] raises. Scripts
            // loop from 0 to ColSelectionCount - 1.
            const auto& list = VocReportView(m).grid().ColSelections();
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= static_cast<int>(list.size()))
                RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            m.ReturnOutputArg(Variant(list[static_cast<std::size_t>(i)]));
        },
        VocIgnoreWrite, 1);
    r.Prop("TZrReportGrid", "ColSelectionCount", tkInteger, [](void*, TMachine& m) {
        m.ReturnOutputArg(Variant(static_cast<int>(VocReportView(m).grid().ColSelections().size())));
    });
    r.Prop(
        "TZrReportGrid", "RowSelects", tkInteger,
        [](void*, TMachine& m) {
            const auto& list = VocReportView(m).grid().RowSelections();
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= static_cast<int>(list.size()))
                RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            m.ReturnOutputArg(Variant(list[static_cast<std::size_t>(i)]));
        },
        VocIgnoreWrite, 1);
    r.Prop("TZrReportGrid", "RowSelectionCount", tkInteger, [](void*, TMachine& m) {
        m.ReturnOutputArg(Variant(static_cast<int>(VocReportView(m).grid().RowSelections().size())));
    });
    r.Prop(
        "TZrReportGrid", "UsesInterlacedColor", tkEnumeration,
        [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocReportView(m).grid().UseInterlacedColor)); },
        [](void*, TMachine& m) {
            // The assignment changes the grid's data only, so the view is asked to redraw
            // afterwards; the two colour setters below follow the same order.
            VocReportView(m).grid().UseInterlacedColor = m.GetInputArgAsBoolean(0);
            VocReportView(m).Redraw();
        });
    r.Prop(
        "TZrReportGrid", "InterlacedColorFirst", tkInteger,
        [](void*, TMachine& m) {
            m.ReturnOutputArg(Variant(static_cast<int>(VocReportView(m).grid().InterlacedColorFirst)));
        },
        [](void*, TMachine& m) {
            VocReportView(m).grid().InterlacedColorFirst = static_cast<gfx::Color>(VocInt(m, 0));
            VocReportView(m).Redraw();
        });
    r.Prop(
        "TZrReportGrid", "InterlacedColorSecond", tkInteger,
        [](void*, TMachine& m) {
            m.ReturnOutputArg(Variant(static_cast<int>(VocReportView(m).grid().InterlacedColorSecond)));
        },
        [](void*, TMachine& m) {
            VocReportView(m).grid().InterlacedColorSecond = static_cast<gfx::Color>(VocInt(m, 0));
            VocReportView(m).Redraw();
        });

    // Writing CMD stores the command text and starts no load here; a script calls LoadData for
    // that.
    r.Prop(
        "TZrURCReportGrid", "CMD", tkString, [](void*, TMachine& m) { VocReturn(m, VocReportView(m).grid().CMD); },
        [](void*, TMachine& m) { VocReportView(m).grid().CMD = VocText(m, 0); });
    r.Prop("TZrURCReportGrid", "Row", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocReportView(m).grid().Row)); });
    r.Prop(
        "TZrURCReportGrid", "Values", tkString,
        [](void*, TMachine& m) { VocReturn(m, VocReportView(m).grid().Values(VocIndex(m, 0), VocIndex(m, 1))); },
        VocIgnoreWrite, 2);
    r.Prop(
        "TZrURCReportGrid", "Objects", tkClass,
        [](void* d, TMachine& m) {
            TZrURCReportGridView& view = VocReportView(m);
            const auto* value = view.grid().Objects(VocIndex(m, 0), VocIndex(m, 1));
            // An empty place in the grid gives 0, the script's nil, so scripts can test the result
            // before using it.
            if (!value) {
                m.ReturnOutputArg(Variant(0));
                return;
            }
            // A copy: the report behind the grid may be replaced while the script holds it.
            auto copy = std::make_shared<screener::broker::TPelmoValue>(*value);
            // The raw pointer is what the members of TPelmoValue work on, while the shared pointer
            // handed to OwnObject keeps the copy alive as long as the script. Each read makes
            // another copy, so a loop over many cells adds one object per cell, and a change to a
            // copy does not reach the grid.
            void* item = copy.get();
            m.ReturnOutputArg(
                Variant(m.Scripter().HandleOf(VocScript(d).OwnObject(VocClass("TPelmoValue"), copy, item))));
        },
        VocIgnoreWrite, 2, "TPelmoValue");
    r.Prop(
        "TZrURCReportGrid", "Bands", tkClass,
        [](void* d, TMachine& m) {
            TZrURCReportGridView& view = VocReportView(m);
            // Serves two spellings: with an index, as in Bands[0], the band itself is returned;
            // without one, as in Bands.Count, the collection is.
            if (VocDefaultIndexed(m)) {
                const int i = VocIndex(m, 0);
                if (i < 0 || i >= view.grid().BandCount())
                    RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
                m.ReturnOutputArg(
                    VocPartHandle(m, VocScript(d), "TZrGridBand", &view, &view.grid().Band(i), VocReportBandAlive));
                return;
            }
            // The collection has no object of its own: its item is the grid, under the class
            // TZrGridBands. Items and Count of that class must therefore read the item back as a
            // TZrURCReportGrid.
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrGridBands", &view, &view.grid(), VocAlways));
        },
        nullptr, 0, "TZrGridBands");
    r.Method("TZrURCReportGrid", "Bind", 0, tkNone, [](void*, TMachine& m) { VocReportView(m).Rebind(); });
    r.Method("TZrURCReportGrid", "LoadData", 0, tkNone, [](void*, TMachine& m) { VocReportView(m).grid().LoadData(); });
    r.Method("TZrURCReportGrid", "PrepareEmptyGrid", 0, tkNone, [](void*, TMachine& m) {
        TZrURCReportGridView& view = VocReportView(m);
        view.grid().PrepareEmptyGrid();
        view.Redraw();
    });

    r.Prop(
        "TZrGridBands", "Items", tkClass,
        [](void* d, TMachine& m) {
            // The item is cast back to the grid that the Bands property stored under this class;
            // another type here would misread the pointer.
            auto* grid = VocItem<TZrURCReportGrid>(m);
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= grid->BandCount())
                RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrGridBand", VocItemOwner(m), &grid->Band(i), VocReportBandAlive));
        },
        VocIgnoreWrite, 1, "TZrGridBand");
    r.Prop("TZrGridBands", "Count", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<TZrURCReportGrid>(m)->BandCount())); });
    r.Prop(
        "TZrGridBand", "Columns", tkClass,
        [](void* d, TMachine& m) {
            auto* band = VocItem<TZrGridBand>(m);
            if (VocDefaultIndexed(m)) {
                const int i = VocIndex(m, 0);
                if (i < 0 || i >= band->ColumnCount())
                    RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
                m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrGridColumn", VocItemOwner(m), &band->Column(i),
                                                VocReportColumnAlive));
                return;
            }
            // As with the bands, the column collection is the band itself under a second class.
            // Script objects are kept by item and class together, so the band and its columns stay
            // two objects although they share one address. The band's own check is used, because
            // the columns go when it goes.
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrGridColumns", VocItemOwner(m), band, VocReportBandAlive));
        },
        nullptr, 0, "TZrGridColumns");
    r.Prop(
        "TZrGridBand", "Caption", tkString, [](void*, TMachine& m) { VocReturn(m, VocItem<TZrGridBand>(m)->Caption); },
        [](void*, TMachine& m) { VocItem<TZrGridBand>(m)->Caption = VocText(m, 0); });
    r.Method(
        "TZrGridBand", "Add", 0, tkClass,
        [](void* d, TMachine& m) {
            // The new column is handed out with the band's owner, the view, because
            // VocReportColumnAlive has to look for the column from there on later use.
            TZrGridColumn& column = VocItem<TZrGridBand>(m)->AddColumn();
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrGridColumn", VocItemOwner(m), &column, VocReportColumnAlive));
        },
        "TZrGridColumn");
    r.Method("TZrGridBand", "Delete", 1, tkNone, [](void*, TMachine& m) {
        auto* band = VocItem<TZrGridBand>(m);
        // The deletion goes through the grid and not the band, so the view has to be found from
        // the band's owner first. If the owner is not a report grid view, nothing is deleted. The
        // index is passed on as the script gave it.
        auto* view = dynamic_cast<TZrURCReportGridView*>(VocItemOwner(m));
        if (view)
            view->grid().DeleteBandColumn(*band, VocInt(m, 0));
    });
    r.Method(
        "TZrGridBand", "Insert", 1, tkClass,
        [](void* d, TMachine& m) {
            TZrGridColumn& column = VocItem<TZrGridBand>(m)->InsertColumn(VocInt(m, 0));
            m.ReturnOutputArg(
                VocPartHandle(m, VocScript(d), "TZrGridColumn", VocItemOwner(m), &column, VocReportColumnAlive));
        },
        "TZrGridColumn");
    r.Prop(
        "TZrGridColumns", "Items", tkClass,
        [](void* d, TMachine& m) {
            // The item is the band, as stored by the Columns property of TZrGridBand. With three
            // columns the indexes 0 to 2 are valid, and 3 or -1 raises.
            auto* band = VocItem<TZrGridBand>(m);
            const int i = VocIndex(m, 0);
            if (i < 0 || i >= band->ColumnCount())
                RaiseRuntimeError("List index out of bounds (" + std::to_string(i) + ")");
            m.ReturnOutputArg(VocPartHandle(m, VocScript(d), "TZrGridColumn", VocItemOwner(m), &band->Column(i),
                                            VocReportColumnAlive));
        },
        VocIgnoreWrite, 1, "TZrGridColumn");
    r.Prop("TZrGridColumns", "Count", tkInteger,
           [](void*, TMachine& m) { m.ReturnOutputArg(Variant(VocItem<TZrGridBand>(m)->ColumnCount())); });
    r.Prop(
        "TZrGridColumn", "Caption", tkString,
        [](void*, TMachine& m) { VocReturn(m, VocItem<TZrGridColumn>(m)->Caption); },
        [](void*, TMachine& m) { VocItem<TZrGridColumn>(m)->Caption = VocText(m, 0); });
}

}  // namespace reportcentre::ui::voc
