// Drawings of mixed entities for the painting and memory benchmarks, and a paint device that
// keeps the QPainter calls made on it so that they can be replayed on another painter: the floor
// a view's paint is measured against is the raw replay of the view's own calls.
#pragma once

#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QTextItem>

#include <climits>
#include <cmath>
#include <vector>

// Appends `count` entities to model space in rows of a thousand: lines in seven colours (most),
// and one in twenty each a circle, an arc, a closed polyline of four vertices and a small text.
inline void FxAppendMixedEntities(OdDbDatabase* db, int count) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < count; ++i) {
        const double x = i % 1000, y = i / 1000;
        OdDbEntityPtr entity;
        switch (i % 20) {
        case 0: {
            OdDbCirclePtr circle = OdDbCircle::createObject();
            circle->setCenter(OdGePoint3d(x, y, 0));
            circle->setRadius(1.5);
            entity = circle;
            break;
        }
        case 1: {
            OdDbArcPtr arc = OdDbArc::createObject();
            arc->setCenter(OdGePoint3d(x, y, 0));
            arc->setRadius(2.0);
            arc->setStartAngle(0.3);
            arc->setEndAngle(2.8);
            entity = arc;
            break;
        }
        case 2: {
            OdDbPolylinePtr polyline = OdDbPolyline::createObject();
            const OdGePoint2d corners[] = {{x, y}, {x + 2, y}, {x + 2, y + 0.7}, {x, y + 0.7}};
            for (unsigned k = 0; k < 4; ++k)
                polyline->addVertexAt(k, corners[k]);
            polyline->setClosed(true);
            entity = polyline;
            break;
        }
        case 3: {
            OdDbTextPtr text = OdDbText::createObject();
            text->setPosition(OdGePoint3d(x, y + 0.2, 0));
            text->setHeight(0.6);
            text->setTextString(OdString("D12"));
            entity = text;
            break;
        }
        default: {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, y, 0));
            line->setEndPoint(OdGePoint3d(x + 3, y + 2, 0));
            entity = line;
            break;
        }
        }
        entity->setColorIndex(OdInt16(1 + i % 7));
        model->appendOdDbEntity(entity);
    }
}

// A paint device of a given size whose engine keeps the calls made on it: pens, transforms,
// lines, polylines, points and texts. Replay makes the same calls on another painter.
class FxCallRecorder : public QPaintDevice {
public:
    explicit FxCallRecorder(const QSize& size) : m_size(size) {}

    QPaintEngine* paintEngine() const override { return &m_engine; }

    // Makes the kept calls on the painter, texts with their glyphs laid out once beforehand.
    void Replay(QPainter& painter) const {
        const Engine& e = m_engine;
        for (const Engine::Op& op : e.ops) {
            switch (op.kind) {
            case Engine::kPen:
                painter.setPen(e.pens[op.first]);
                break;
            case Engine::kTransform:
                painter.setTransform(e.transforms[op.first]);
                break;
            case Engine::kLines:
                painter.drawLines(e.lines.data() + op.first, op.count);
                break;
            case Engine::kPolyline:
                painter.drawPolyline(e.points.data() + op.first, op.count);
                break;
            case Engine::kPoints:
                painter.drawPoints(e.points.data() + op.first, op.count);
                break;
            case Engine::kText: {
                const Engine::Text& t = e.texts[op.first];
                painter.setFont(t.font);
                painter.drawStaticText(t.at, t.glyphs);
                break;
            }
            }
        }
    }
    // Calls of each kind kept: lines, polylines, texts.
    size_t Lines() const { return m_engine.lines.size(); }
    size_t Texts() const { return m_engine.texts.size(); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 96; // the resolutions
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        enum Kind { kPen, kTransform, kLines, kPolyline, kPoints, kText };
        struct Op {
            Kind kind;
            int first, count;
        };
        struct Text {
            QFont font;
            QPointF at;
            QStaticText glyphs;
        };
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyPen) {
                ops.push_back({kPen, int(pens.size()), 1});
                pens.push_back(state.pen());
            }
            if (state.state() & DirtyTransform) {
                ops.push_back({kTransform, int(transforms.size()), 1});
                transforms.push_back(state.transform());
                transform = state.transform();
            }
            if (state.state() & DirtyFont)
                font = state.font();
        }
        void drawLines(const QLineF* l, int count) override {
            ops.push_back({kLines, int(lines.size()), count});
            lines.insert(lines.end(), l, l + count);
        }
        void drawLines(const QLine* l, int count) override {
            ops.push_back({kLines, int(lines.size()), count});
            for (int i = 0; i < count; ++i)
                lines.emplace_back(l[i]);
        }
        void drawPolygon(const QPointF* p, int count, PolygonDrawMode mode) override {
            ops.push_back({mode == PolylineMode ? kPolyline : kPoints, int(points.size()), count});
            points.insert(points.end(), p, p + count);
        }
        void drawPoints(const QPointF* p, int count) override {
            ops.push_back({kPoints, int(points.size()), count});
            points.insert(points.end(), p, p + count);
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            // A static text is placed by its top left corner, the item by its baseline.
            Text text{font, at - QPointF(0, QFontMetricsF(font).ascent()), QStaticText(item.text())};
            text.glyphs.setTextFormat(Qt::PlainText);
            text.glyphs.prepare(transform, font);
            ops.push_back({kText, int(texts.size()), 1});
            texts.push_back(text);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

        std::vector<Op> ops;
        std::vector<QPen> pens;
        std::vector<QTransform> transforms;
        std::vector<QLineF> lines;
        std::vector<QPointF> points;
        std::vector<Text> texts;
        QTransform transform;
        QFont font;
    };

    QSize m_size;
    mutable Engine m_engine;
};
