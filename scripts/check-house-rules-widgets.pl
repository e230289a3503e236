#!/usr/bin/env perl
# The two widget rules of scripts/check-house-rules (its header states them):
# modal steps that outlive no window, and outside text shown as plain text.
# Usage: check-house-rules-widgets.pl PRODUCT PENDING < ALL
#   ALL      every source file of the tree, one path a line (the classes
#            deriving from Qt's dialogs and labels are found in its product
#            files);
#   PRODUCT  a file listing the files judged;
#   PENDING  files not converted yet: their breaks are not reported, and a
#            listed file that breaks neither rule fails, so the list only
#            shrinks.
# Prints the breaks grouped by rule and exits 1 when there is one.
use strict;
use warnings;
use re "eval";

my ($product_list, $pending_list) = @ARGV;
my @all = map { chomp; $_ } grep { /\S/ } <STDIN>;
sub lines {
    my ($f) = @_;
    return () unless defined $f && -f $f;
    open my $fh, '<', $f or die "$f: $!";
    my @l = map { chomp; s/^\s+|\s+$//g; $_ } grep { !/^\s*(#|$)/ } <$fh>;
    close $fh;
    return @l;
}
my @product = lines($product_list);
my %pending = map { $_ => 1 } lines($pending_list);

my %text;    # path -> source with comments blanked (strings kept)
sub source {
    my ($f) = @_;
    return $text{$f} if exists $text{$f};
    my $t = '';
    if (open my $fh, '<', $f) { local $/; $t = <$fh>; close $fh; }
    # Blank comments, keep line breaks and string literals.
    $t =~ s{(R"(\w*)\(.*?\)\2")|("(?:[^"\\\n]|\\.)*")|('(?:[^'\\\n]|\\.)*')|(//[^\n]*)|(/\*.*?\*/)}{
        defined $1 ? $1 : defined $3 ? $3 : defined $4 ? $4 : do { (my $c = $&) =~ s/[^\n]/ /g; $c }
    }gse;
    $text{$f} = $t;
    return $t;
}

# Classes of ours deriving, directly or through others of ours, from the
# given Qt classes; tests' own classes do not count.
my %bases;
for my $f (grep { !m{/tests/|^(bench|testkit|fuzz)/} } @all) {
    my $t = source($f);
    while ($t =~ /\b(?:class|struct)\s+(?:[A-Z_]+\s+)*(\w+)\s*(?:final\s*)?:(?!:)\s*([^{;]*)\{/g) {
        my ($c, $list) = ($1, $2);
        # A template base's arguments count as bases too: a class of ours
        # may derive from a dialog through TSkinned<QDialog>.
        while ($list =~ s/<([^<>]*)>/ /) {
            for my $a (split /,/, $1) {
                $a =~ s/\b(?:const|class|typename)\b|[*&\s]//g;
                $a =~ s/.*:://;
                push @{ $bases{$c} }, $a if $a =~ /^\w+$/;
            }
        }
        for my $b (split /,/, $list) {
            $b =~ s/\b(?:public|protected|private|virtual)\b//g;
            $b =~ s/\s+//g;
            $b =~ s/.*:://;
            push @{ $bases{$c} }, $b if $b =~ /^\w+$/;
        }
    }
}
sub derived {
    my %set = map { $_ => 1 } @_;
    my $grew = 1;
    while ($grew) {
        $grew = 0;
        for my $c (keys %bases) {
            next if $set{$c};
            if (grep { $set{$_} } @{ $bases{$c} }) { $set{$c} = 1; $grew = 1; }
        }
    }
    return \%set;
}
my $dialogs = derived(qw(QDialog QMessageBox QFileDialog QInputDialog QColorDialog QFontDialog QProgressDialog
                         QErrorMessage QWizard QPrintDialog QPageSetupDialog QPrintPreviewDialog));
my $labels = derived(qw(QLabel QMessageBox));
my $menus = derived(qw(QMenu));
my $views = derived(qw(QTextEdit QTextBrowser));

# The file and the project headers it includes (members live there).
sub context {
    my ($f) = @_;
    my $t = source($f);
    my @ctx = ($t);
    (my $dir = $f) =~ s{/[^/]*$}{};
    while ($t =~ /^\s*#\s*include\s*"([^"]+)"/mg) {
        for my $h ($1, "$dir/$1") {
            if (-f $h) { push @ctx, source($h); last; }
        }
    }
    return @ctx;
}

# Functions that make a class of the set (return one by pointer or smart
# pointer): their names, as a pattern, or ''.
sub factories {
    my ($set, @ctx) = @_;
    my $cls = join '|', map { quotemeta } sort keys %$set;
    my %made;
    for my $t (@ctx) {
        while ($t =~ /(?<![\w:<])(?:\w+::)*(?:$cls)\s*\*\s*(?:\w+::)*(\w+)\s*\((?!\s*(?:new|this|nullptr)\b)[^;{}]*\)\s*(?:const\s*)?(?:override\s*)?[;{]/g) {
            $made{$1} = 1;
        }
        while ($t =~ /std::(?:unique|shared)_ptr\s*<\s*(?:\w+::)*(?:$cls)\s*>\s*(?:\w+::)*(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?[;{]/g) {
            $made{$1} = 1;
        }
    }
    delete @made{qw(operator new)};
    return join '|', map { quotemeta } sort keys %made;
}

# Names declared (value, pointer, reference, smart pointer, array) of a
# class in the set.
sub declared {
    my ($set, @ctx) = @_;
    my $cls = join '|', map { quotemeta } sort keys %$set;
    my %names;
    for my $t (@ctx) {
        while ($t =~ /(?<![\w:])(?:\w+::)*(?:$cls)\s*(?:const\s*)?[*&]*\s*(?:const\s+)?(\w+)\s*(?=[;=,(){\[]|\)\s*[{:])/g) {
            $names{$1} = 1;
        }
        while ($t =~ /<\s*(?:\w+::)*(?:$cls)\s*\*?\s*(?:,[^<>;]*)?>\s*[*&]*\s*(\w+)/g) { $names{$1} = 1; }
        while ($t =~ /\b(\w+)\s*(?:\[[^\]]*\])?\s*=\s*(?:new\s+|(?:std::make_(?:unique|shared)|\w+_cast)\s*<\s*)(?:\w+::)*(?:$cls)\b/g) {
            $names{$1} = 1;
        }
        # Every name of a declaration list: QLabel *a, *b = nullptr;
        while ($t =~ /(?<![\w:])(?:\w+::)*(?:$cls)\s*((?:const\s*)?[*&]*\s*\w+(?:\s*=\s*[^,;(){}]*)?(?:\s*,\s*[*&]*\s*\w+(?:\s*=\s*[^,;(){}]*)?)+)\s*;/g) {
            for my $part (split /,/, $1) { $names{$1} = 1 if $part =~ /^\s*(?:const\s*)?[*&]*\s*(\w+)/; }
        }
        # Made by a template factory of the class: X::Create<TDialog>(...).
        while ($t =~ /\b(\w+)\s*=\s*(?:\w+::)*\w+\s*<\s*(?:\w+::)*(?:$cls)\s*>\s*\(/g) { $names{$1} = 1; }
    }
    my $made = factories($set, @ctx);
    if ($made ne '') {
        for my $t (@ctx) {
            while ($t =~ /\b(\w+)\s*(?:\[[^\]]*\])?\s*=\s*(?:\w+(?:\.|->|::))*(?:$made)\s*\(/g) { $names{$1} = 1; }
        }
    }
    delete @names{qw(return new const auto this delete operator)};
    return \%names;
}

my $string = qr/(?:u8|u|L)?"(?:[^"\\]|\\.)*"/;
my $paren;
$paren = qr/\((?:[^()"']++|"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|(??{$paren}))*\)/;

sub trim { my $s = shift; $s =~ s/^\s+|\s+$//g; return $s; }

# Splits at top-level commas (outside brackets and strings).
sub args {
    my ($s) = @_;
    my @out;
    my ($depth, $cur) = (0, '');
    while ($s =~ /\G((?:u8|u|L)?"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|[(\[{<]|[)\]}>]|,|[^"'(\[{<)\]}>,]+)/gc) {
        my $tok = $1;
        if ($tok =~ /^[(\[{]$/) { $depth++; }
        elsif ($tok =~ /^[)\]}]$/) { $depth--; }
        if ($tok eq ',' && $depth == 0) { push @out, $cur; $cur = ''; next; }
        $cur .= $tok;
    }
    push @out, $cur;
    return map { trim($_) } @out;
}

# Text the program writes itself: literals and named constants (kName), a
# call whose first argument is such a text (tr(), QStringLiteral(), a
# bilingual pick, a conversion), numbers, nothing, a choice of those, a sum
# of those and of outside parts escaped for markup, or a tip made plain.
sub top_split {
    my ($a, $sep) = @_;
    my @out;
    my ($depth, $cur) = (0, '');
    while ($a =~ /\G((?:u8|u|L)?"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|->|::|.)/gcs) {
        my $tok = $1;
        if ($tok =~ /^[(\[{]$/) { $depth++; }
        elsif ($tok =~ /^[)\]}]$/) { $depth--; }
        if ($depth == 0 && $tok eq $sep) { push @out, $cur; $cur = ''; next; }
        $cur .= $tok;
    }
    push @out, $cur;
    return @out;
}
my $chain = qr/(?:\s*(?:\.|->)\s*\w+\s*$paren)*/;
my $callee = qr/(?:\w+::)*\w+\s*(?:<[^<>]*>)?/;
sub own {
    my ($a) = @_;
    $a = trim($a);
    return 1 if $a eq '' || $a =~ /^(?:QString\s*(?:\(\s*\)|\{\s*\})|\{\s*\}|nullptr)$/;
    return own(substr($a, 1, -1)) if $a =~ /^$paren$/s;
    # A choice at the top level: both branches count.
    my @q = top_split($a, '?');
    if (@q >= 2) {
        my @c = top_split(join('?', @q[1 .. $#q]), ':');
        return @c >= 2 && own($c[0]) && own(join(':', @c[1 .. $#c]));
    }
    my @sum = top_split($a, '+');
    if (@sum >= 2) {
        for my $p (@sum) { return 0 unless own($p) || trim($p) =~ /\.toHtmlEscaped\s*\(\s*\)$/; }
        return 1;
    }
    return 1 if $a =~ /^(?:$string\s*)+$/;
    # Escaped for markup, whole or by a helper that escapes what it is given.
    return 1 if $a =~ /\.toHtmlEscaped\s*\(\s*\)$/;
    return 1 if $a =~ /^(?:\w+\s*\(\s*)?(?:\w+::)*(?:\w*Escape\w*|LinkedHtml)\s*$paren\s*\)?$/;
    return 1 if $a =~ /^k[A-Z]\w*(?:\s*\[[^\]]*\])*$/;
    return 1 if $a =~ /^(?:QString::number|(?:core::ui::)?PlainToolTip)\s*$paren$chain$/;
    if ($a =~ /^$callee\s*($paren)($chain)$/) {
        my ($call, $rest) = ($1, $2);
        my @first = args(substr($call, 1, -1));
        return 0 unless @first && $first[0] ne '' && own($first[0]);
        # What .arg() puts in is shown too: own text or a number.
        while ($rest =~ /(?:\.|->)\s*(\w+)\s*($paren)/g) {
            next unless $1 eq 'arg';
            for my $x (args(substr($2, 1, -1))) {
                return 0 unless own($x) || numeric($x);
            }
        }
        return 1;
    }
    return 0;
}

# A text handed on: a parameter ( AName), a field or an element of a table,
# as it is or through one conversion (q(AText), pick(heads[k], l)).
sub passed {
    my ($a) = @_;
    $a = trim($a);
    if ($a =~ /^$callee\s*($paren)$/) {
        my @first = args(substr($1, 1, -1));
        $a = $first[0] // '';
    }
    return $a =~ /^(?:A[A-Z]\w*|\w+(?:\[[^\]]*\])?(?:\.|->)\w+|\w+\[[^\]]*\](?:\.\w+)?|\{[^{}]*\})$/;
}

# A number however it is written: a literal, a count or size of something,
# a conversion to a number, or arithmetic on those. Names are not numbers:
# a text held in a variable looks the same.
sub numeric {
    my ($a) = @_;
    $a = trim($a);
    return 1 if $a =~ /^-?[\d.]+[fFuUlL]*$/;
    return 1 if $a =~ /(?:\.|->)\s*(?:size|count|length|rowCount|columnCount|toInt|toDouble|toLongLong)\s*\(\s*\)$/;
    return 1 if $a =~ /^(?:static_cast\s*<\s*(?:int|double|long|qint64|std::\w+)\s*>|int|double|qint64)\s*$paren$/;
    return 1 if $a =~ /^(?:std::)?(?:size|ssize)\s*$paren$/;
    # Texts are only ever added: a product, quotient or difference is a number.
    for my $op ('*', '/', '%', '-') { return 1 if top_split($a, $op) > 1; }
    my @terms = grep { $_ ne '' } map { trim($_) } top_split($a, '+');
    return @terms > 1 && !grep { !numeric($_) } @terms;
}

# The line of the first non-blank character at or after $pos.
# Labels set to plain text: by name, through a range-for over them whose
# body sets its variable to plain text, or made by a function or lambda of
# the file whose body sets the label it makes to plain text.
my $braces;
$braces = qr/\{(?:[^{}"']++|"(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|(??{$braces}))*\}/;
sub plain_labels {
    my (@ctx) = @_;
    my $sets = sub { my ($v, $body) = @_; $body =~ /\b\Q$v\E\s*(?:\.|->)\s*setTextFormat\s*\(\s*Qt::PlainText\s*\)/ };
    my (%plain, %makers);
    for my $c (@ctx) {
        while ($c =~ /\b(\w+)\s*(?:\[[^\]]*\])?\s*(?:\.|->)\s*setTextFormat\s*\(\s*Qt::PlainText\s*\)/g) { $plain{$1} = 1; }
        while ($c =~ /\bfor\s*\(\s*(?:const\s+)?(?:\w+\s*\*|auto\s*\*?)\s*(\w+)\s*:\s*\{([^{}]*)\}\s*\)\s*($braces|[^;{}]*;)/g) {
            my ($v, $list, $body) = ($1, $2, $3);
            next unless $sets->($v, $body);
            $plain{$_} = 1 for $list =~ /(\w+)/g;
        }
        while ($c =~ /\b(\w+)\s*=\s*\[[^\]]*\]\s*(?:$paren)?\s*(?:mutable\s*)?(?:->\s*[\w:*&<> ]+?)?\s*($braces)/g) {
            my ($maker, $body) = ($1, $2);
            $makers{$maker} = 1 if $body =~ /\b(\w+)\s*=\s*new\s+QLabel\b/ && $sets->($1, $body);
        }
        while ($c =~ /\bQLabel\s*\*\s*(?:\w+::)*(\w+)\s*$paren\s*(?:const\s*)?($braces)/g) {
            my ($maker, $body) = ($1, $2);
            $makers{$maker} = 1 if $body =~ /\b(\w+)\s*=\s*new\s+QLabel\b/ && $sets->($1, $body);
        }
    }
    if (%makers) {
        my $m = join '|', map { quotemeta } sort keys %makers;
        for my $c (@ctx) {
            while ($c =~ /\b(\w+)\s*(?:\[[^\]]*\])?\s*=\s*(?:\w+::)*(?:$m)\s*\(/g) { $plain{$1} = 1; }
        }
    }
    return %plain;
}

sub line_of {
    my ($t, $pos) = @_;
    $pos++ while $pos < length($t) && substr($t, $pos, 1) =~ /\s/;
    return (substr($t, 0, $pos) =~ tr/\n//) + 1;
}

my @found;
for my $f (@product) {
    next if $f =~ m{(^|/)core/ui/(ModalSteps|OutsideText)\.cpp$};
    my $t = source($f);
    next unless $t =~ /exec|QMessageBox|Dialog|Menu|setToolTip|showText|setText|Informative|TabToolTip|ToolTipRole|WhatsThis|Html|append|Label/;
    my @ctx = context($f);

    # Blocking statics: each runs a box on the stack over its parent.
    while ($t =~ /\b(QMessageBox::(?:information|warning|critical|question|about|aboutQt)|QFileDialog::get\w+|QInputDialog::get\w+|QColorDialog::getColor|QFontDialog::getFont)\s*\(/g) {
        push @found, ['modal', $f, line_of($t, $-[0]), $1];
    }
    # A dialog made on the stack, however it is run: its owner's free frees
    # it a second time. So is one held by value in a class (a header's
    # member), and a menu so held or run with exec() on the stack.
    {
        my $cls = join '|', map { quotemeta } sort keys %$dialogs;
        my $menu = join '|', map { quotemeta } sort keys %$menus;
        if ($f =~ /\.cpp$/) {
            while ($t =~ /^[ \t]+(?:const\s+)?(?:\w+::)*($cls)\s+(\w+)\s*(?=[({;])/mg) {
                push @found, ['modal', $f, line_of($t, $-[0]), "$1 $2 on the stack"];
            }
            while ($t =~ /^[ \t]+(?:const\s+)?auto\s+(\w+)\s*=\s*(?:\w+::)*($cls|$menu)\s*[({]/mg) {
                push @found, ['modal', $f, line_of($t, $-[0]), "$2 $1 on the stack"];
            }
            while ($t =~ /^[ \t]+(?:const\s+)?(?:\w+::)*($menu)\s+(\w+)\s*(?=[({;])/mg) {
                my ($c, $v, $at) = ($1, $2, $-[0]);
                push @found, ['modal', $f, line_of($t, $at), "$c $v on the stack, run with exec()"]
                    if $t =~ /\b\Q$v\E\s*\.\s*exec\s*\(/;
            }
        } else {
            while ($t =~ /^[ \t]+(?:mutable\s+)?(?:\w+::)*($cls|$menu)\s+(\w+)\s*(?=[;{=\[])/mg) {
                push @found, ['modal', $f, line_of($t, $-[0]), "$1 $2 held by value"];
            }
        }
    }
    # A local event loop: the window that runs it may be freed inside it,
    # so a check through a QPointer (or a weak reference) follows it.
    if ($t =~ /QEventLoop/) {
        my %loops;
        $loops{$1} = 1 while $t =~ /\bQEventLoop\s*\*?\s*(\w+)\s*(?=[;({=])/g;
        my %guards;
        $guards{$1} = 1 while $t =~ /\b(?:QPointer|std::weak_ptr)\s*<[^<>;]*>\s*(\w+)/g;
        my $g = join '|', map { quotemeta } sort keys %guards;
        for my $l (sort keys %loops) {
            while ($t =~ /\b\Q$l\E\s*(?:\.|->)\s*exec\s*$paren\s*;/g) {
                my ($at, $end) = ($-[0], $+[0]);
                my $after = substr($t, $end, 400);
                next if $g ne '' && $after =~ /^\s*(?:\/\/[^\n]*\s*)*(?:if|return|const\s+bool\s+\w+\s*=)?\s*\(?\s*(?:!\s*(?:$g)\b|(?:$g)\s*(?:\.|->)\s*(?:isNull|expired|lock)\s*\()/;
                push @found, ['modal', $f, line_of($t, $at), "$l.exec() without a check after it"];
            }
        }
    }
    # A dialog's own loop, run on it by name or from its own members.
    if ($t =~ /exec\s*\(/) {
        my $names = declared($dialogs, @ctx);
        my $n = join '|', map { quotemeta } sort keys %$names;
        my $cls = join '|', map { quotemeta } sort keys %$dialogs;
        # Unqualified, it is a dialog's own only in a file that defines one.
        my $ours = join '|', map { quotemeta } grep { !/^Q[A-Z]/ } sort keys %$dialogs;
        my $own = $ours ne '' && $t =~ /\b(?:(?:class|struct)\s+(?:$ours)\b|(?:$ours)::~?\w+\s*\()/;
        my @alt = (qr/\b(?:$cls)\s*$paren\s*\./, qr/\b(?:$cls)::/);
        push @alt, qr/\b(?:$n)\s*(?:\[[^\]]*\])?\s*(?:\.|->)/ if $n ne '';
        my $made = factories($dialogs, @ctx);
        push @alt, qr/\b(?:$made)\s*$paren\s*(?:\.|->)/ if $made ne '';
        push @alt, qr/(?<![\w.>:])/ if $own;
        my $alts = join '|', @alt;
        my $re = qr/(?:$alts)\s*exec\s*\(\s*\)/;
        while ($t =~ /$re/g) {
            my $at = $-[0];
            my $what = substr($t, $at, $+[0] - $at);
            $what =~ s/\s+//g;
            push @found, ['modal', $f, line_of($t, $at), $what];
        }
    }
    # Tips: any widget's, action's, item's or the tray's.
    while ($t =~ /(?:\.|->|(?<![\w.>:]))\s*setToolTip\s*($paren)/g) {
        my ($at, $inner) = ($-[0], substr($1, 1, -1));
        my @a = args($inner);
        next if own($a[-1]);
        push @found, ['text', $f, line_of($t, $at), 'setToolTip(' . short($a[-1]) . ')'];
    }
    # A tip shown at once: its text is the second argument.
    while ($t =~ /\bQToolTip::showText\s*($paren)/g) {
        my ($at, $inner) = ($-[0], substr($1, 1, -1));
        my @a = args($inner);
        next if @a < 2 || own($a[1]);
        push @found, ['text', $f, line_of($t, $at), 'QToolTip::showText(' . short($a[1]) . ')'];
    }
    # Tips, "What's this" texts and message boxes' informative texts render
    # markup as tips do: their last argument.
    while ($t =~ /(?:\.|->|(?<![\w.>:]))\s*(setInformativeText|setTabToolTip|setWhatsThis)\s*($paren)/g) {
        my ($m, $at, $inner) = ($1, $-[0], substr($2, 1, -1));
        my @a = args($inner);
        next if own($a[-1]);
        push @found, ['text', $f, line_of($t, $at), "$m(" . short($a[-1]) . ')'];
    }
    # An item's or a model's tip: the value beside Qt::ToolTipRole.
    while ($t =~ /(?:\.|->)\s*setData\s*($paren)/g) {
        my ($at, $inner) = ($-[0], substr($1, 1, -1));
        my @a = args($inner);
        next unless grep { /^Qt::ToolTipRole$/ } @a;
        my @values = @a == 3 ? ($a[2]) : grep { !/^Qt::ToolTipRole$/ } @a;
        my $v = $values[0] // '';
        next if own($v);
        push @found, ['text', $f, line_of($t, $at), 'setData(' . short($v) . ', Qt::ToolTipRole)'];
    }
    # Rich text given to a text view. The chat view is HTML by design: what
    # it shows comes through the chat codec, its pictures only from its own
    # folders, its links never followed.
    if ($t =~ /Html|append/ && $f !~ m{(^|/)im/ui/uIMMsgDisplayer\.cpp$}) {
        my $names = declared($views, @ctx);
        my $n = join '|', map { quotemeta } sort keys %$names;
        my $on = $n ne '' ? qr/\b(?:$n)\s*(?:\[[^\]]*\])?\s*(?:\.|->)\s*(?:setHtml|append|insertHtml)/ : qr/(?!)/;
        while ($t =~ /($on|(?:\.|->)\s*(?:appendHtml|insertHtml))\s*($paren)/g) {
            my ($what, $at, $inner) = ($1, $-[0], substr($2, 1, -1));
            my @a = args($inner);
            next if own($a[0]);
            $what =~ s/\s+//g;
            push @found, ['text', $f, line_of($t, $at), "$what(" . short($a[0]) . ')'];
        }
    }
    # A label or message box made with its text (and not then set to plain
    # text by the name it is given).
    # Qt's own constructors only: ours take other arguments. A text passed
    # through a maker (a parameter, a field or an element of a table) is
    # judged where it is made.
    if ($t =~ /\bnew\s/) {
        my %plain = plain_labels(@ctx);
        while ($t =~ /(?:\b(\w+)\s*=\s*)?\bnew\s+(QLabel|QMessageBox)\s*($paren)/g) {
            my ($v, $c, $at, $inner) = ($1, $2, $-[0], substr($3, 1, -1));
            next if defined $v && $plain{$v};
            my @a = args($inner);
            my $text;
            if ($inner =~ /QMessageBox::/ || $c =~ /MessageBox/) {
                $text = $a[2] if @a >= 3;
            } elsif ((@a >= 2 && $a[1] !~ /^Qt::/) || (@a == 1 && $a[0] =~ /"|\+|\bQString\b|from(?:Utf8|StdString|Local8Bit|Latin1)|\btr\s*\(/)) {
                $text = $a[0];
            }
            next if !defined $text || own($text) || passed($text);
            push @found, ['text', $f, line_of($t, $at), "new $c(" . short($text) . ')'];
        }
    }
    # Labels and message boxes given text.
    if ($t =~ /setText\s*\(/) {
        my $names = declared($labels, @ctx);
        # A name the file or its own header declares as something else is
        # not the label an included header calls so.
        (my $ownh = $f) =~ s/\.cpp$/.h/;
        my @own = ($t);
        push @own, source($ownh) if $ownh ne $f && -f $ownh;
        my $mine = declared($labels, @own);
        my %other;
        for my $c (@own) {
            while ($c =~ /\b(?:\w+::)*([A-Z]\w*)\s*(?:<[^<>;]*>)?\s*\*\s*(\w+)\s*(?=[;=,)\[{])/g) {
                $other{$2} = 1 unless $labels->{$1};
            }
        }
        delete $names->{$_} for grep { $other{$_} && !$mine->{$_} } keys %$names;
        my $n = join '|', map { quotemeta } sort keys %$names;
        if ($n ne '') {
            my %plain = plain_labels(@ctx);
            while ($t =~ /\b($n)\s*(?:\[[^\]]*\])?\s*(?:\.|->)\s*setText\s*($paren)/g) {
                my ($name, $at, $inner) = ($1, $-[0], substr($2, 1, -1));
                next if $plain{$name} || own($inner);
                push @found, ['text', $f, line_of($t, $at), "$name setText(" . short($inner) . ')'];
            }
        }
    }
}

# The first characters of a text (bytes of UTF-8: no character is split).
sub short {
    my $s = shift;
    $s =~ s/\s+/ /g;
    return $s if length($s) <= 53;
    my $cut = 50;
    $cut-- while $cut > 0 && (ord(substr($s, $cut, 1)) & 0xC0) == 0x80;
    return substr($s, 0, $cut) . '...';
}

my %broken = map { $_->[1] => 1 } @found;
my @shown = grep { !$pending{ $_->[1] } } @found;
my $status = 0;
my %heading = (
    modal => 'modal step that may outlive its window (a dialog made with new, opened with open() and answered '
        . 'in a slot, or run through core/ui/ModalSteps.h):',
    text => 'text from outside not set as plain text (core/ui/OutsideText.h, or a label set to Qt::PlainText):',
);
for my $kind (qw(modal text)) {
    my @k = sort { $a->[1] cmp $b->[1] || $a->[2] <=> $b->[2] } grep { $_->[0] eq $kind } @shown;
    next unless @k;
    $status = 1;
    print "$heading{$kind}\n";
    print "  $_->[1]:$_->[2]: $_->[3]\n" for @k;
}
my $name = defined $pending_list ? ($pending_list =~ s{.*/}{}r) : '';
my %known = map { $_ => 1 } @all;
for my $f (sort keys %pending) {
    if (!$known{$f}) { print "listed but gone, take it off $name: $f\n"; $status = 1; }
    elsif (!$broken{$f}) { print "kept now, take it off $name: $f\n"; $status = 1; }
}
exit $status;
