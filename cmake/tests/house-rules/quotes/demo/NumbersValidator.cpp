// A fixture of scripts/check-house-rules: a locale validator is reported.
class QLineEdit;
void validate(QLineEdit* e) { e->setValidator(new QDoubleValidator(e)); }
