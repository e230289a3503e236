/*
 * Runs the exports that subclasses feed with data sets and title lines, and turns the chart into
 * images. Workbook and dBase exports each ask the subclass for their own data set, pass it to a
 * writer and raise EWriteError when that writer reports no file. The image routes all go through
 * PaintGraph, which draws the chart control into a bitmap that is then encoded as PNG or put on
 * the clipboard.
 */
#include "kovra/ui/uZrPelmoExport.h"

#include <filesystem>

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "core/contracts/ZrExceptions.h"
#include "export/writers/ExportHost.h"
#include "export/writers/VantorE2DataToOut.h"
#include "export/writers/uZrDSWriteToExcelFile.h"
#include "kovra/chart/ZrKovraChartControl.h"

namespace kovra {

bool TPelmoDBF::StartOut(const std::string& ATableName, const exportwriters::TExportDataSet* ADataSet) {
    if (ATableName.empty() || !ADataSet || ADataSet->FieldCount() == 0)
        return false;
    // Works on a copy because the extension is changed in place: "out.xls" becomes "out.DBF",
    // while the caller's name stays as it was.
    std::string name = ATableName;
    ChangeFileExtension(name, ".DBF");
    exportwriters::TDBF writer;
    writer.Today = Today;
    writer.OnProcessEvent = OnProcessEvent;
    return writer.StartOutSeries(std::filesystem::path(name), ADataSet);
}

// Content, format and title option are stored before the dispatch, so the virtual export methods
// and the data set factories can read them. The title option is kept as a plain pointer and is not
// owned.
void TPelmoExport::ExportToExcel(TKovraExportContent AContent, const std::string& AFileName,
                                 TExportTitleOption3* ATitleOption, bool AFlag, bool AUseAutomation) {
    FContent = AContent;
    FFormat = TKovraExportFormat::efExcel;
    FExportTitleOption = ATitleOption;
    if (AUseAutomation)
        DoExportToExcel_Ole(AFileName, AFlag);
    else
        DoExportToExcelFile(AFileName);
}

// A null data set needs no check here: StartOut refuses it and WriteDBF turns that into an
// exception. The workbook route instead returns quietly on null.
void TPelmoExport::ExportToDBF(const std::string& AFileName) {
    FFormat = TKovraExportFormat::efDBF;
    const std::unique_ptr<exportwriters::TExportDataSet> data = CreateDateDataSet();
    WriteDBF(AFileName, data.get());
}

void TPelmoExport::WriteDBF(const std::string& AFileName, const exportwriters::TExportDataSet* ADataSet) {
    TPelmoDBF writer;
    writer.OnProcessEvent = OnProgress;
    // The caller tells the user the export finished: a file not written must not pass for one.
    if (!writer.StartOut(AFileName, ADataSet))
        throw EWriteError("No fields to write into " +
                          (AFileName.empty() ? std::string("a file without a name") : AFileName));
}

void TPelmoExport::DoExportToExcelFile(const std::string& AFileName) {
    const std::unique_ptr<exportwriters::TExportDataSet> data = CreateExportDataSet();
    if (!data)
        return;
    // The writer works on a raw pointer to the data set. Declaring data first makes it outlive the
    // writer.
    exportwriters::TDS2ExcelFile writer(data.get(), AFileName);
    const std::size_t fields = static_cast<std::size_t>(data->FieldCount());
    // Two lines per field: the first half names the bands over the fields.
    if (fields > 0 && FTitleList.size() == 2 * fields) {
        writer.BandList.assign(FTitleList.begin(), FTitleList.begin() + static_cast<std::ptrdiff_t>(fields));
        writer.IsShowBand = true;
        FTitleList.erase(FTitleList.begin(), FTitleList.begin() + static_cast<std::ptrdiff_t>(fields));
    } else {
        writer.IsShowBand = false;
    }
    writer.TitleList = FTitleList;
    writer.IsShowTitle = true;
    writer.NullValueDisplay.clear();
    // The writer never raises; what it logged last says why no file came,
    // which the dialog shows instead of closing as though it had.
    std::string failure;
    writer.OnDS2ExcelLogEvent = [&failure](const std::string& AMessage) { failure = AMessage; };
    if (!writer.ExportFile())
        throw EWriteError((failure.empty() ? std::string("No records to write") : failure) + ": " + AFileName);
    // Passing an error code keeps exists from throwing; if the check fails, the document is simply
    // not opened.
    std::error_code error;
    if (std::filesystem::exists(AFileName, error))
        exportwriters::ExportHost().OpenDocument(AFileName);
}

gfx::Size TPelmoExport::GraphSize() {
    // The callback may resize the control, so it runs before the size is read.
    if (OnBeforeSetGraphSize)
        OnBeforeSetGraphSize();
    if (ChartControl && ChartControl->Width != 0 && ChartControl->Height != 0)
        return {ChartControl->Width, ChartControl->Height};
    return {800, 600};
}

bool TPelmoExport::PaintGraph(gfx::Bitmap& ABitmap) {
    if (!ChartControl)
        return false;
    const gfx::Size size = GraphSize();
    ABitmap.resize(size.cx, size.cy, 0xFFFFFFFF);
    std::unique_ptr<gfx::Canvas> canvas = ChartControl->MakeCanvas(ABitmap);
    if (!canvas)
        return false;
    ChartControl->RepaintAll(*canvas, 0, 0, size.cx, size.cy);
    // Recorded only after painting, so Width and Height describe the last chart painted and a
    // failed attempt leaves them alone.
    FWidth = size.cx;
    FHeight = size.cy;
    return true;
}

std::string TPelmoExport::GraphPng(bool AScaled) {
    gfx::Bitmap bitmap;
    if (!PaintGraph(bitmap))
        return {};
    // This QImage borrows the bitmap's pixels without copying them, so bitmap must stay alive and
    // unresized while the image is used.
    QImage image(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(),
                 QImage::Format_RGB32);
    // The aspect ratio is ignored: an 800 x 600 chart scaled to 400 x 400 is squeezed horizontally
    // to fit exactly.
    if (AScaled && GraphWidth > 0 && GraphHeight > 0)
        image = image.scaled(GraphWidth, GraphHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

bool TPelmoExport::copyImage() {
    gfx::Bitmap bitmap;
    if (!PaintGraph(bitmap))
        return false;
    const QImage image(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                       bitmap.bytesPerLine(), QImage::Format_RGB32);
    // The clipboard keeps the image after this function returns, while the local bitmap is
    // destroyed. The deep copy gives it pixels of its own.
    QGuiApplication::clipboard()->setImage(image.copy());
    return true;
}

bool TPelmoExport::CopyGraphToClipboard() {
    if (ChartControl && !ChartControl->ChartObjects.empty())
        return CopyGraphAsBitmap();
    return CopyGraphAsMetafile();
}

bool TPelmoExport::CopyGraphAsBitmap() { return copyImage(); }

bool TPelmoExport::CopyGraphAsMetafile() { return copyImage(); }

}  // namespace kovra
