#pragma once

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Reading printed PDFs back with poppler-utils; the document and the calculator tests share it.
namespace pdf {

inline QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline int page_count(const QString& file) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {file}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Width and height of the first page in points.
inline std::pair<double, double> page_size(const QString& file) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
          .match(run("pdfinfo", {file}));
  return m.hasMatch() ? std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()}
                      : std::pair{0.0, 0.0};
}

inline QString text(const QString& file) { return run("pdftotext", {"-layout", file, "-"}); }

// Number of embedded images.
inline int image_count(const QString& file) {
  const QStringList lines = run("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts);
  return static_cast<int>(lines.size()) - 2;  // two header lines
}

struct Box {
  double x_min, y_min, x_max, y_max;  // points, from the page's top left
  double width() const { return x_max - x_min; }
  double height() const { return y_max - y_min; }
};

// The box of the first occurrence of a word, from pdftotext -bbox.
inline std::optional<Box> word_box(const QString& file, const QString& word) {
  const QString html = run("pdftotext", {"-bbox", file, "-"});
  const QRegularExpression re(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">%1</word>")
          .arg(QRegularExpression::escape(word)));
  const QRegularExpressionMatch m = re.match(html);
  if (!m.hasMatch()) return std::nullopt;
  return Box{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
             m.captured(4).toDouble()};
}

inline QStringList files_in(const QString& folder) {
  return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

}  // namespace pdf
