/*
 * Lets a test read back text that was painted instead of looking at pixels. A QPainter opened on
 * the device sends text items to the nested engine, which stores them with the device's current
 * page, their position and font. Page numbers start at 0 and move only through newPage(), so the
 * painting code must call it between pages.
 */
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTextItem>

#include <vector>

// A page-sized paint device that keeps the text drawn on it, page by page, instead of pixels.
class RecordingPaintDevice : public QPaintDevice {
public:
    struct Text {
        int page;
        QPointF baseline;
        QString text;
        QFont font;
    };

    RecordingPaintDevice(int width, int height, int dpi = 72)
        : engine_(this), width_(width), height_(height), dpi_(dpi)
    {
    }

    QPaintEngine* paintEngine() const override { return &engine_; }

    // What the channel calls to start a new page.
    bool newPage()
    {
        // The page number grows even when acceptNewPage is false and the call reports failure.
        ++page;
        return acceptNewPage;
    }

    std::vector<Text> texts;
    int page = 0;
    bool acceptNewPage = true;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmWidthMM:
            // Whole-number form of dots * 25.4 / dpi: 720 dots at 72 dpi give 720 * 254 / 720 =
            // 254 mm. The result is cut, not rounded, and dpi_ must not be 0.
            return width_ * 254 / (10 * dpi_);
        case PdmHeightMM:
            return height_ * 254 / (10 * dpi_);
        case PdmNumColors:
            return 2;
        case PdmDepth:
            return 1;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPaintDevice* device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            device_->texts.push_back({device_->page, p, item.text(), item.font()});
        }
        Type type() const override { return User; }

    private:
        RecordingPaintDevice* device_;
    };

    // Mutable because paintEngine() is const but has to return a non-const pointer.
    mutable Engine engine_;
    int width_;
    int height_;
    int dpi_;
};
