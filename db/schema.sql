-- The seven tables of the race system. Text compares without regard to letter case and
-- ignores trailing blanks (utf8mb4_general_ci), as the screens expect.
-- Surrogate `id` columns keep insertion order wherever "the order the database returns"
-- matters (answer records, circuit points, participants, race records).

CREATE TABLE IF NOT EXISTS t_peserta (
    id          INT AUTO_INCREMENT PRIMARY KEY,
    id_peserta  VARCHAR(255) NOT NULL,
    pass        VARCHAR(255) NOT NULL DEFAULT '',
    nama        VARCHAR(255) NOT NULL DEFAULT '',
    kelas       VARCHAR(255) NULL,
    warna       INT NULL,
    kategori    VARCHAR(255) NULL,
    UNIQUE KEY uq_peserta_id (id_peserta)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_penyisihan (
    id           INT AUTO_INCREMENT PRIMARY KEY,
    id_race_det  VARCHAR(255) NOT NULL DEFAULT '',
    aktif        VARCHAR(8) NULL,
    lama         INT NULL,
    max_salah    INT NULL,
    max_bypass   INT NULL,
    hit_mundur   VARCHAR(16) NULL,
    mode_jawab   VARCHAR(8) NULL,
    wkt          INT NULL,
    sisawkt      INT NULL,
    wkt_mulai    VARCHAR(8) NULL,
    currenttime  VARCHAR(8) NULL,
    kendali      VARCHAR(8) NULL,
    -- The session clock on the database server's time: the moment the elapsed count is 0
    -- (in the future while the start countdown runs), and the moment a pause began (NULL
    -- while not paused). Any server-role program continues the clock from these.
    clock_start  DATETIME(3) NULL,
    paused_at    DATETIME(3) NULL,
    KEY ix_penyisihan_race (id_race_det, aktif)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_race (
    id           INT AUTO_INCREMENT PRIMARY KEY,
    id_race_det  VARCHAR(255) NOT NULL DEFAULT '',
    id_peserta   VARCHAR(255) NOT NULL DEFAULT '',
    tgl_race     DATE NULL,
    kd_paket     VARCHAR(255) NULL,
    kd_sirkuit   VARCHAR(255) NULL,
    lama         INT NULL,
    maks_salah   INT NULL,
    maks_bypass  INT NULL,
    ijin         INT NULL,
    nourut       INT NULL,
    Status       VARCHAR(16) NULL,
    keterangan   VARCHAR(16) NULL,
    skor         INT NOT NULL DEFAULT 0,
    benar        DOUBLE NOT NULL DEFAULT 0,
    salah        DOUBLE NOT NULL DEFAULT 0,
    tot_bypass   INT NOT NULL DEFAULT 0,
    totalsoal    INT NOT NULL DEFAULT 0,
    sisa_wkt     INT NOT NULL DEFAULT 0,
    kecepatan    DOUBLE NOT NULL DEFAULT 0,
    -- The database server's time of reaching the finish: finishers rank in this order.
    finish_at    DATETIME(3) NULL,
    -- Bumped on every write of the row, so pollers can read only what changed.
    updated_at   TIMESTAMP(6) NOT NULL DEFAULT CURRENT_TIMESTAMP(6) ON UPDATE CURRENT_TIMESTAMP(6),
    -- Presence: the database server's time at the last sign of life of the race screen that
    -- holds the record, and that screen's own id (a newer login replaces it).
    last_seen    DATETIME(3) NULL,
    screen_uid   CHAR(36) NULL,
    KEY ix_race_record (id_race_det, id_peserta),
    KEY ix_race_standings (id_race_det, kd_sirkuit, skor),
    KEY ix_race_participant (id_peserta, id_race_det),
    KEY ix_race_changed (id_race_det, updated_at)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_det_race (
    id           BIGINT AUTO_INCREMENT PRIMARY KEY,
    id_race_det  VARCHAR(255) NOT NULL DEFAULT '',
    id_peserta   VARCHAR(255) NOT NULL DEFAULT '',
    soal         VARCHAR(1000) NULL,
    jwbsiswa     VARCHAR(1000) NULL,
    `key`        VARCHAR(1000) NULL,
    bypass       INT NOT NULL DEFAULT 0,
    nilai        INT NOT NULL DEFAULT 0,
    ket          VARCHAR(16) NULL,
    -- Set by the race screen to store an answer exactly once when it has to be sent again
    -- after the connection was lost; NULL for rows written by anything else.
    answer_uid   CHAR(36) NULL,
    -- When the answer was given: the session's elapsed seconds as the pupil's screen knew
    -- them at typing, and the database server's time when the row was stored.
    given_wkt    INT NULL,
    stored_at    DATETIME(3) NULL,
    KEY ix_det_race_record (id_race_det, id_peserta),
    UNIQUE KEY uq_det_race_answer (answer_uid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_paket (
    id            INT AUTO_INCREMENT PRIMARY KEY,
    indeks_paket  VARCHAR(16) NULL,
    kd_paket      VARCHAR(255) NULL,
    nm_paket      VARCHAR(255) NULL,
    bil_negatif   DOUBLE NULL,
    batas_bawah   INT NULL,
    batas_atas    DOUBLE NULL,
    KEY ix_paket_indeks (indeks_paket)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t__sirkuit (
    kd_sirkuit  VARCHAR(64) NOT NULL PRIMARY KEY,
    totaltitik  INT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE IF NOT EXISTS t_det_sirkuit (
    id          INT AUTO_INCREMENT PRIMARY KEY,
    kd_sirkuit  VARCHAR(64) NOT NULL,
    skor        INT NOT NULL,
    pos_X       INT NOT NULL,
    pos_Y       INT NOT NULL,
    UNIQUE KEY uq_det_sirkuit (kd_sirkuit, skor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Columns added after the first release: existing databases gain them in place.
ALTER TABLE t_penyisihan ADD COLUMN IF NOT EXISTS clock_start DATETIME(3) NULL;
ALTER TABLE t_penyisihan ADD COLUMN IF NOT EXISTS paused_at DATETIME(3) NULL;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS finish_at DATETIME(3) NULL;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS last_seen DATETIME(3) NULL;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS screen_uid CHAR(36) NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS given_wkt INT NULL;
ALTER TABLE t_det_race ADD COLUMN IF NOT EXISTS stored_at DATETIME(3) NULL;

-- The standings' change counter: every write that changes what the standings show gives the
-- record the next value of its session's counter (t_race.chg), so a screen reads only the
-- records with a value above the highest it has seen. The counter row stays locked until
-- the writing transaction commits, so changes commit in counter order and none is skipped.
CREATE TABLE IF NOT EXISTS t_race_changes (
    id_race_det  VARCHAR(255) NOT NULL PRIMARY KEY,
    counter      BIGINT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
ALTER TABLE t_race ADD COLUMN IF NOT EXISTS chg BIGINT NOT NULL DEFAULT 0;
ALTER TABLE t_race ADD INDEX IF NOT EXISTS ix_race_chg (id_race_det, chg);
-- (The statements inside a trigger body share its lines: a line ending in ";" ends a
-- statement of this file.)
CREATE OR REPLACE TRIGGER t_race_chg_insert BEFORE INSERT ON t_race FOR EACH ROW BEGIN
    INSERT INTO t_race_changes (id_race_det, counter) VALUES (NEW.id_race_det, 1)
        ON DUPLICATE KEY UPDATE counter = counter + 1
    ; SET NEW.chg = (SELECT counter FROM t_race_changes WHERE id_race_det = NEW.id_race_det)
    ; END;
-- Presence and other columns the standings do not show leave the counter alone; texts
-- compare by their bytes, so a change of letter case counts.
CREATE OR REPLACE TRIGGER t_race_chg_update BEFORE UPDATE ON t_race FOR EACH ROW BEGIN
    IF NOT (BINARY OLD.id_race_det <=> BINARY NEW.id_race_det
            AND BINARY OLD.id_peserta <=> BINARY NEW.id_peserta
            AND BINARY OLD.kd_sirkuit <=> BINARY NEW.kd_sirkuit
            AND BINARY OLD.Status <=> BINARY NEW.Status
            AND BINARY OLD.keterangan <=> BINARY NEW.keterangan
            AND OLD.ijin <=> NEW.ijin AND OLD.skor <=> NEW.skor
            AND OLD.sisa_wkt <=> NEW.sisa_wkt AND OLD.benar <=> NEW.benar
            AND OLD.salah <=> NEW.salah AND OLD.kecepatan <=> NEW.kecepatan
            AND OLD.finish_at <=> NEW.finish_at) THEN
        INSERT INTO t_race_changes (id_race_det, counter) VALUES (NEW.id_race_det, 1)
            ON DUPLICATE KEY UPDATE counter = counter + 1
        ; SET NEW.chg = (SELECT counter FROM t_race_changes WHERE id_race_det = NEW.id_race_det)
    ; END IF
    ; END;
