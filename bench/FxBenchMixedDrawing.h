// Drawings of mixed entities for the painting and memory benchmarks, and a paint device that
// keeps the QPainter calls made on it so that they can be replayed on another painter: the floor
// a view's paint is measured against is the raw replay of the view's own calls.
#pragma once

#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbKeptEntities.h"
#include "OdDbLine.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdDbText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QTextItem>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

// An entity of a kind kept as the groups a drawing file gives it, made from the groups that
// `groups` writes (from the entity's first subclass marker on), as reading a file makes it.
inline OdDbEntityPtr FxKeptEntity(OdDbDatabase* db, const char* kind,
                                  const std::function<void(OdDbDxfFiler*)>& groups) {
    OdDbProxyEntityPtr entity = OdDbProxyEntity::cast(odDbKeptEntityClass(OdString(kind))->create());
    entity->setOriginalDxfName(OdString(kind));
    OdSmartPtr<OdDbMemoryDxfFiler> filer = OdDbMemoryDxfFiler::createNew(db);
    filer->wrString(100, OdString("AcDbEntity"));
    groups(filer.get());
    filer->rewind();
    entity->dxfInFields(filer.get());
    return entity;
}

// One entity of the kinds drawing files carry besides lines, arcs, circles, polylines and texts,
// in the 3 x 1 box at (x, y): a spline through fit points, a point, a solid and a pattern hatch,
// a solid, a 3D face, a dimension, a leader, a trace and a multiline, by `which` (0 to 9).
inline OdDbEntityPtr FxOtherKindEntity(OdDbDatabase* db, int which, double x, double y) {
    const auto point = [](OdDbDxfFiler* f, int code, double px, double py) {
        f->wrPoint3d(code, OdGePoint3d(px, py, 0));
    };
    const auto quadrilateral = [&](const char* kind, const char* marker) {
        return FxKeptEntity(db, kind, [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString(marker));
            point(f, 10, x, y);
            point(f, 11, x + 2, y);
            point(f, 12, x, y + 0.8);
            point(f, 13, x + 2, y + 0.8);
        });
    };
    const auto hatch = [&](bool solid) {
        return FxKeptEntity(db, "HATCH", [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString("AcDbHatch"));
            point(f, 10, 0, 0);
            f->wrVector3d(210, OdGeVector3d::kZAxis);
            f->wrString(2, OdString(solid ? "SOLID" : "ANSI31"));
            f->wrInt16(70, solid ? 1 : 0);
            f->wrInt16(71, 0);
            f->wrInt32(91, 1);
            f->wrInt32(92, 2);
            f->wrInt16(72, 0);
            f->wrInt16(73, 1);
            f->wrInt32(93, 4);
            point(f, 10, x, y);
            point(f, 10, x + 2, y);
            point(f, 10, x + 2, y + 1);
            point(f, 10, x, y + 1);
            f->wrInt32(97, 0);
            f->wrInt16(75, 0);
            f->wrInt16(76, 1);
            if (!solid) {
                f->wrDouble(52, 0.0);
                f->wrDouble(41, 1.0);
                f->wrInt16(77, 0);
                f->wrInt16(78, 1);
                f->wrDouble(53, 45.0);
                f->wrDouble(43, 0.0);
                f->wrDouble(44, 0.0);
                f->wrDouble(45, -0.18);
                f->wrDouble(46, 0.18);
                f->wrInt16(79, 0);
            }
            f->wrInt32(98, 0);
        });
    };
    switch (which) {
    case 0: {
        OdDbSplinePtr spline = OdDbSpline::createObject();
        spline->setFitPoints({OdGePoint3d(x, y, 0), OdGePoint3d(x + 1, y + 0.8, 0), OdGePoint3d(x + 2, y, 0),
                              OdGePoint3d(x + 3, y + 0.8, 0)});
        spline->setFitTangents(OdGeVector3d(0, 1, 0), OdGeVector3d(0, 1, 0));
        return spline;
    }
    case 1:
        return FxKeptEntity(db, "POINT", [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString("AcDbPoint"));
            point(f, 10, x + 1, y + 0.5);
        });
    case 2:
        return hatch(true);
    case 3:
        return hatch(false);
    case 4:
        return quadrilateral("SOLID", "AcDbTrace");
    case 5:
        return FxKeptEntity(db, "3DFACE", [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString("AcDbFace"));
            point(f, 10, x, y);
            point(f, 11, x + 2, y);
            point(f, 12, x + 2.5, y + 0.9);
            point(f, 13, x + 0.5, y + 0.9);
        });
    case 6:
        return FxKeptEntity(db, "DIMENSION", [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString("AcDbDimension"));
            point(f, 10, x + 1.5, y + 0.8);
            f->wrInt16(70, 32);
            f->wrString(1, OdString("<>"));
            f->wrString(100, OdString("AcDbAlignedDimension"));
            point(f, 13, x, y);
            point(f, 14, x + 3, y);
            f->wrDouble(50, 0.0);
            f->wrString(100, OdString("AcDbRotatedDimension"));
        });
    case 7:
        return FxKeptEntity(db, "LEADER", [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString("AcDbLeader"));
            f->wrInt16(71, 1);
            f->wrInt16(72, 0);
            f->wrInt16(76, 3);
            point(f, 10, x, y);
            point(f, 10, x + 1.5, y + 0.8);
            point(f, 10, x + 3, y + 0.8);
        });
    case 8:
        return quadrilateral("TRACE", "AcDbTrace");
    default:
        return FxKeptEntity(db, "MLINE", [&](OdDbDxfFiler* f) {
            f->wrString(100, OdString("AcDbMline"));
            f->wrDouble(40, 1.0);
            f->wrInt16(70, 0);
            f->wrInt16(71, 1);
            f->wrInt16(72, 2);
            f->wrInt16(73, 2);
            point(f, 10, x, y);
            f->wrVector3d(210, OdGeVector3d::kZAxis);
            for (int v = 0; v < 2; ++v) {
                point(f, 11, x + 3 * v, y);
                f->wrVector3d(12, OdGeVector3d(1, 0, 0));
                f->wrVector3d(13, OdGeVector3d(0, 1, 0));
                for (double offset : {0.0, 0.6}) {
                    f->wrInt16(74, 2);
                    f->wrDouble(41, offset);
                    f->wrDouble(41, 0.0);
                    f->wrInt16(75, 0);
                }
            }
        });
    }
}

// Appends `count` entities to model space in rows of a thousand: lines in seven colours (most),
// one in twenty each a circle, an arc, a closed polyline of four vertices and a small text, and
// one in twenty of the other kinds drawing files carry (FxOtherKindEntity, in turn).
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
        case 4:
            entity = FxOtherKindEntity(db, (i / 20) % 10, x, y);
            break;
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

// A paint device of a given size whose engine keeps the calls made on it: pens, brushes,
// transforms, lines, polylines, points, texts and filled paths. Replay makes the same calls on
// another painter.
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
            case Engine::kBrush:
                painter.setBrush(e.brushes[op.first]);
                break;
            case Engine::kPath:
                painter.drawPath(e.paths[op.first]);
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
        enum Kind { kPen, kBrush, kTransform, kLines, kPolyline, kPoints, kText, kPath };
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
            if (state.state() & DirtyBrush) {
                ops.push_back({kBrush, int(brushes.size()), 1});
                brushes.push_back(state.brush());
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
        void drawPath(const QPainterPath& path) override {
            ops.push_back({kPath, int(paths.size()), 1});
            paths.push_back(path);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

        std::vector<Op> ops;
        std::vector<QPen> pens;
        std::vector<QBrush> brushes;
        std::vector<QPainterPath> paths;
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
