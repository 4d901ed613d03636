/*
 * Builds the built-in background tiles pixel by pixel from seeded noise, so every run gives the
 * same pictures. Random feeds TileNoise, which interpolates a wrapping lattice, and TileFractal
 * sums several of those lattices over one 256-pixel tile. MakeStone and MakeWizard turn those sums
 * into colours through Shade and Lighten. Make picks the picture for an id and passes the shallow
 * variants through ReduceToSixteenColours. BuiltInBackground keeps each result in a static map, so
 * each id is built only on its first request.
 */
#include "gui/backgrounds.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "wizard/skins.h"

namespace orvant::gui {

namespace {

// Every tile is this many pixels square, and TileFractal scales its lattices to it so the noise
// repeats exactly once across a tile.
constexpr int kTileSize = 256;

// A small, fixed pseudo-random sequence, so that the graphics look the same on every run.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    // A linear congruential step modulo 2^32 through unsigned wrap-around. Next keeps the upper 24
    // bits, and Unit divides them by 2^24 to land in [0, 1).
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // In [0, 1).
  double Unit() { return static_cast<double>(Next() & 0xFFFFFFu) / 16777216.0; }

 private:
  uint32_t state_;
};

// Smooth noise on a lattice that wraps around, so a picture made from it tiles without seams.
class TileNoise {
 public:
  TileNoise(int period, uint32_t seed) : period_(period), values_(period * period) {
    Random random(seed);
    for (double& value : values_) {
      value = random.Unit();
    }
  }
  // x and y in lattice cells.
  double At(double x, double y) const {
    // Bilinear interpolation between the four lattice corners around (x, y), with each fraction
    // eased by Smooth. The result never leaves the range of those corner values.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0);
    const double fy = Smooth(y - y0);
    const double top = Mix(Value(x0, y0), Value(x0 + 1, y0), fx);
    const double bottom = Mix(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), fx);
    return Mix(top, bottom, fy);
  }
  int Period() const { return period_; }

 private:
  static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
  static double Mix(double a, double b, double t) { return a + (b - a) * t; }
  double Value(int x, int y) const {
    // Wraps into [0, period) even for negative coordinates, where % alone leaves a negative
    // remainder. With period 8, x = -1 gives (-1 + 8) % 8 = 7 and x = 8 gives 0, so the last cell
    // blends back into the first.
    const int wx = ((x % period_) + period_) % period_;
    const int wy = ((y % period_) + period_) % period_;
    return values_[static_cast<std::size_t>(wy * period_ + wx)];
  }

  int period_;
  std::vector<double> values_;
};

// Several octaves of tiling noise over a tile of kTileSize pixels; about 0 to 1.
class TileFractal {
 public:
  TileFractal(int base_period, int octaves, uint32_t seed) {
    for (int octave = 0; octave < octaves; ++octave) {
      // Each octave doubles the lattice period, so base 8 with four octaves gives layers of 8, 16,
      // 32 and 64 cells across the tile. The seed is shifted per octave so the layers differ.
      layers_.emplace_back(base_period << octave, seed + static_cast<uint32_t>(octave) * 7919u);
    }
  }
  double At(int x, int y) const {
    double sum = 0.0;
    double amplitude = 0.5;
    double total = 0.0;
    for (const TileNoise& layer : layers_) {
      // Pixel 256 maps to exactly Period() cells, so each octave's lattice wraps at the tile edge
      // and the sum tiles.
      const double scale = static_cast<double>(layer.Period()) / kTileSize;
      sum += amplitude * layer.At(x * scale, y * scale);
      total += amplitude;
      amplitude *= 0.5;
    }
    // Amplitudes run 0.5, 0.25, 0.125 and so on. Dividing by their sum (0.9375 for four octaves)
    // brings the result back to the range of a single layer.
    return sum / total;
  }

 private:
  std::vector<TileNoise> layers_;
};

int Clamp(double value) {
  return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

QRgb Shade(const QColor& dark, const QColor& light, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return qRgb(Clamp(dark.red() + (light.red() - dark.red()) * t),
              Clamp(dark.green() + (light.green() - dark.green()) * t),
              Clamp(dark.blue() + (light.blue() - dark.blue()) * t));
}

QRgb Lighten(QRgb pixel, int amount) {
  return qRgb(Clamp(qRed(pixel) + amount), Clamp(qGreen(pixel) + amount),
              Clamp(qBlue(pixel) + amount));
}

// A light, warm granite: soft mottling, faint veins and a scatter of dark and bright grains.
// Kept light and low in contrast, so black text stays easy to read on it.
QImage MakeStone() {
  QImage stone(kTileSize, kTileSize, QImage::Format_RGB32);
  const TileFractal mottle(8, 4, 1234u);
  const TileFractal veins(3, 4, 777u);
  Random grains(4242u);
  const QColor dark(196, 191, 181);
  const QColor light(232, 229, 222);
  for (int y = 0; y < kTileSize; ++y) {
    auto* line = reinterpret_cast<QRgb*>(stone.scanLine(y));
    for (int x = 0; x < kTileSize; ++x) {
      // Stretches the noise around a middle tone: noise 0.5 gives 0.55, while noise below about
      // 0.16 or above about 0.78 saturates at the dark or light colour in Shade.
      const double tone = (mottle.At(x, y) - 0.5) * 1.6 + 0.55;
      QRgb pixel = Shade(dark, light, tone);
      // A ridge where the vein noise crosses its middle reads as a fine crack in the stone.
      const double ridge = std::abs(veins.At(x, y) - 0.5);
      if (ridge < 0.008) {
        // Darkens by up to 8 steps, most at the ridge's centre; a ridge of 0.005 gives (0.008 -
        // 0.005) * 1000 = 3.
        pixel = Lighten(pixel, -static_cast<int>((0.008 - ridge) * 1000));
      }
      // One draw per pixel in scan order, so the grain pattern is tied to that order. About 1.8
      // percent of pixels darken by 26, and a further 1.2 percent brighten by 14.
      const double grain = grains.Unit();
      if (grain < 0.018) {
        pixel = Lighten(pixel, -26);
      } else if (grain < 0.03) {
        pixel = Lighten(pixel, 14);
      }
      line[x] = pixel;
    }
  }
  return stone;
}

// A four-pointed sparkle with a soft glow.
void DrawSparkle(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
  QRadialGradient glow(centre, radius * 1.6);
  QColor halo = colour;
  halo.setAlpha(70);
  glow.setColorAt(0.0, halo);
  halo.setAlpha(0);
  glow.setColorAt(1.0, halo);
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(centre, radius * 1.6, radius * 1.6);

  QPainterPath star;
  const double waist = radius * 0.18;
  star.moveTo(centre + QPointF(0, -radius));
  star.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
  star.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
  star.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
  star.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
  painter.setBrush(colour);
  painter.drawPath(star);
}

// The wizard graphic: a pale evening sky with soft clouds and a scatter of sparkles. The
// sparkles near an edge are drawn again on the other side, so the tile joins without seams.
QImage MakeWizard() {
  QImage sky(kTileSize, kTileSize, QImage::Format_RGB32);
  const TileFractal clouds(2, 5, 9001u);
  const QColor deep(190, 209, 240);
  const QColor pale(236, 242, 252);
  for (int y = 0; y < kTileSize; ++y) {
    auto* line = reinterpret_cast<QRgb*>(sky.scanLine(y));
    for (int x = 0; x < kTileSize; ++x) {
      line[x] = Shade(deep, pale, (clouds.At(x, y) - 0.5) * 2.2 + 0.55);
    }
  }
  QPainter painter(&sky);
  painter.setRenderHint(QPainter::Antialiasing);
  // Each sparkle draws its centre's x, then y, then its radius from this sequence. Changing that
  // order or the count moves every later sparkle.
  Random random(2718u);
  const QColor white(255, 255, 255);
  const QColor gold(236, 196, 92);
  const QColor blue(120, 152, 214);
  for (int index = 0; index < 26; ++index) {
    const QPointF centre(random.Unit() * kTileSize, random.Unit() * kTileSize);
    // The first 7 of the 26 are four-pointed sparkles of radius 5 to 9; the rest are dots of half
    // a radius of 1.2 to 2.8. Colours cycle gold, blue, white by index.
    const bool big = index < 7;
    const double radius = big ? 5.0 + random.Unit() * 4.0 : 1.2 + random.Unit() * 1.6;
    const QColor& colour = index % 3 == 0 ? gold : (index % 3 == 1 ? blue : white);
    // Nine copies, each shifted by a whole tile. The image clips the copies that fall outside, so
    // only the part crossing an edge appears on the opposite side.
    for (int dx : {-kTileSize, 0, kTileSize}) {
      for (int dy : {-kTileSize, 0, kTileSize}) {
        const QPointF at = centre + QPointF(dx, dy);
        if (big) {
          DrawSparkle(painter, at, radius, colour);
        } else {
          painter.setPen(Qt::NoPen);
          painter.setBrush(colour);
          painter.drawEllipse(at, radius * 0.5, radius * 0.5);
        }
      }
    }
  }
  painter.end();
  return sky;
}

// The sixteen colours every display can show.
constexpr std::array<QRgb, 16> kSixteenColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Squared distance weighted 3, 4 and 2 for red, green and blue, so a green difference counts most.
// On a tie the earlier table entry wins.
int Nearest(int red, int green, int blue) {
  int best = 0;
  // Larger than any weighted distance, which is at most 9 * 255 * 255, so the first colour always
  // replaces it.
  int best_distance = 1 << 30;
  for (int index = 0; index < static_cast<int>(kSixteenColours.size()); ++index) {
    const QRgb colour = kSixteenColours[static_cast<std::size_t>(index)];
    const int dr = qRed(colour) - red;
    const int dg = qGreen(colour) - green;
    const int db = qBlue(colour) - blue;
    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = index;
    }
  }
  return best;
}

// The shallow ids get the same picture as the deep ones, reduced. Every other id, including an
// unknown one, gets the stone.
QImage Make(int bitmap_id) {
  switch (bitmap_id) {
    case kWizardBitmapDeep:
      return MakeWizard();
    case kWizardBitmapShallow:
      return ReduceToSixteenColours(MakeWizard());
    case kStoneBitmapShallow:
      return ReduceToSixteenColours(MakeStone());
    default:
      return MakeStone();
  }
}

}  // namespace

QImage ReduceToSixteenColours(const QImage& picture) {
  static constexpr std::array<int, 16> kBayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                 3, 11, 1, 9,  15, 7, 13, 5};
  const QImage source = picture.convertToFormat(QImage::Format_RGB32);
  QImage reduced(source.size(), QImage::Format_Indexed8);
  QList<QRgb> table(kSixteenColours.begin(), kSixteenColours.end());
  reduced.setColorTable(table);
  // The dither spreads each pixel by up to half the distance between neighbouring greys.
  constexpr double kSpread = 64.0;
  for (int y = 0; y < source.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    uchar* out = reduced.scanLine(y);
    for (int x = 0; x < source.width(); ++x) {
      // The 4 by 4 table repeats across the picture. Entry 0 gives an offset of -32 and entry 15
      // gives (15/16 - 0.5) * 64 = 28. The same offset goes to all three channels, so it nudges
      // brightness before the nearest colour is picked.
      const double offset =
          (kBayer[static_cast<std::size_t>((y % 4) * 4 + (x % 4))] / 16.0 - 0.5) * kSpread;
      out[x] =
          static_cast<uchar>(Nearest(Clamp(qRed(in[x]) + offset), Clamp(qGreen(in[x]) + offset),
                                     Clamp(qBlue(in[x]) + offset)));
    }
  }
  return reduced.convertToFormat(QImage::Format_RGB32);
}

const QImage& BuiltInBackground(int bitmap_id) {
  // std::map never moves its elements on insertion, so a returned reference stays valid as more
  // ids are added.
  static std::map<int, QImage> made;
  auto found = made.find(bitmap_id);
  if (found == made.end()) {
    found = made.emplace(bitmap_id, Make(bitmap_id)).first;
  }
  return found->second;
}

}  // namespace orvant::gui
